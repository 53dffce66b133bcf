// The touch controls in the app's own scenes and in the touch fixture scene,
// run the way `bookar run` runs them, with the results read from the dump.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/dumped_run.h"

namespace bookar::test_support {
namespace {

using Json = nlohmann::json;

class TouchContentTest : public ::testing::Test, protected DumpedRun {
protected:
    // With `fixture`, also the content folder of the touch tests.
    void run(const std::string& scene, const Json& timeline, int frames, bool fixture = false) {
        RunOptions options;
        if (fixture) options.content.push_back(std::filesystem::path(BOOKAR_SOURCE_DIR) / "tests/touch/content");
        ASSERT_EQ(DumpedRun::run(scene, timeline.dump(), frames, options), 0) << errors;
    }
};

// One touch event per frame, from `first` on.
Json touchFrames(int first, const std::vector<Json>& touchesPerFrame) {
    Json events = Json::array();
    for (size_t i = 0; i < touchesPerFrame.size(); ++i)
        events.push_back({{"frame", first + static_cast<int>(i)}, {"touches", touchesPerFrame[i]}});
    return events;
}

Json touch(int id, const char* phase, float x, float y, float dx = 0, float dy = 0) {
    return {{"id", id}, {"phase", phase}, {"position", {x, y}}, {"movement", {dx, dy}}};
}

TEST_F(TouchContentTest, APlanetPageIsSpunWithOneFingerAndZoomedWithTwo) {
    for (const char* planet : {"Mars", "Jupiter", "Europa"}) {
        SCOPED_TRACE(planet);
        Json timeline = Json::array({{{"frame", 2}, {"images", {{{"name", planet}, {"state", "tracking"}, {"position", {0, 0, 0.4}}}}}}});
        // A drag right across the globe in the middle of the view, then a spread.
        std::vector<Json> frames = {Json::array({touch(0, "began", 640, 360)})};
        for (int i = 1; i <= 5; ++i) frames.push_back(Json::array({touch(0, "moved", 640 + 10.0f * i, 360, 10, 0)}));
        frames.push_back(Json::array({touch(0, "ended", 690, 360)}));
        for (int i = 0; i < 4; ++i)
            frames.push_back(Json::array({touch(0, "moved", 500 - 25.0f * i, 300, -25, 0), touch(1, "moved", 800 + 25.0f * i, 300, 25, 0)}));
        for (const Json& event : touchFrames(40, frames)) timeline.push_back(event);
        run(planet, timeline, 60);

        const Json& globe = object(std::string(planet) + " Page/" + planet + "/" + planet + " Globe");
        // Dragged right: turned the negative way about the world's vertical, then coasting.
        EXPECT_LT(globe["rotation"][1].get<float>(), -0.1f);
        // Four frames of fingers 50 px further apart: 4 * 50 * 0.0005 more scale.
        EXPECT_NEAR(globe["scale"][0].get<float>(), 0.2f, 1e-4);
    }
}

TEST_F(TouchContentTest, TheDumpShowsTheStickValueAndTheBodiesVelocityAndKind) {
    // Pressed on the knob in the middle of the screen, dragged one unit (36 px) right and up and
    // held there: a touch is fed for each frame it lasts.
    Json timeline = touchFrames(5, {Json::array({touch(0, "began", 640, 360)}),
                                    Json::array({touch(0, "moved", 658, 360, 18, 0)}),
                                    Json::array({touch(0, "moved", 676, 396, 18, 36)}),
                                    Json::array({touch(0, "stationary", 676, 396)}),
                                    Json::array({touch(0, "stationary", 676, 396)})});
    run("TouchFixture", timeline, 10, true);
    const Json& stick = fields("LeftJoystick Pad/LeftJoystick", "ZenuJoystickNew")["position"];
    EXPECT_NEAR(stick[0].get<float>(), 0.5f, 1e-4);
    EXPECT_NEAR(stick[1].get<float>(), 0.5f, 1e-4);
    EXPECT_EQ(fields("Crate", "Rigidbody")["velocity"], Json::array({0, 0, 1}));
    EXPECT_EQ(fields("Crate", "Rigidbody")["isKinematic"], false);
    EXPECT_EQ(fields("Platform", "Rigidbody")["isKinematic"], true);
    EXPECT_NEAR(object("Crate")["position"][2].get<float>(), 50 + 10 * 0.02f, 1e-4);
}

}  // namespace
}  // namespace bookar::test_support
