// The app walked by touches alone, as a reader walks it: from the boot scene
// through the menu to a page's scene and home again; and the touches that
// must not press anything.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/dumped_run.h"

namespace bookar::test_support {
namespace {

using Json = nlohmann::json;

class TapTourTest : public ::testing::Test, protected DumpedRun {
protected:
    void run(const std::string& scene, const Json& timeline, int frames) {
        ASSERT_EQ(DumpedRun::run(scene, timeline.dump(), frames), 0) << errors;
        EXPECT_EQ(output.find("error:"), std::string::npos) << output;
    }
    bool printed(const std::string& line) const { return output.find(line + "\n") != std::string::npos; }
};

Json touch(const char* phase, float x, float y) {
    return {{"id", 0}, {"phase", phase}, {"position", {x, y}}};
}

TEST_F(TapTourTest, BootToMenuToAPageAndHomeByTapsAlone) {
    // The chain reaches the menu well before frame 300 (no geolocation
    // service answers, so the country is unknown at once). The AR scene
    // opens with its warning, a modal alert that outlives the scene; a touch
    // above its card dismisses it.
    const Json tour = {
        {{"frame", 300}, {"tap", "Play"}},
        {{"frame", 400}, {"images", {{{"name", "SolarSystem"}, {"state", "tracking"}, {"position", {0, 0, 0.4}}}}}},
        {{"frame", 460}, {"touches", {touch("began", 640, 600)}}},
        {{"frame", 461}, {"touches", {touch("ended", 640, 600)}}},
        {{"frame", 500}, {"tap", "HomeButton"}},
    };
    run("boot", tour, 560);
    EXPECT_TRUE(printed("summary: scenes visited: boot, CountryLoader, DataUpload, CameraPermission, PhotoPermission, "
                        "menu, ARScene, SolarSystem, menu"))
        << output;
}

TEST_F(TapTourTest, AFingerThatSlidesOffAButtonBeforeLiftingPressesNothing) {
    // Down on Home (top left, 80 and 50 pixels from the corner), lifted a
    // button's width to the right: not a click. Then a tap: it is.
    const Json timeline = {
        {{"frame", 5}, {"until", 15}, {"touches", {{{"id", 0}, {"phase", "began"}, {"drag", {{"from", {80, 670}}, {"to", {300, 670}}}}}}}},
        {{"frame", 16}, {"touches", {touch("ended", 300, 670)}}},
        {{"frame", 60}, {"tap", "HomeButton"}},
    };
    run("Earth", timeline, 50);
    EXPECT_TRUE(printed("summary: scenes visited: Earth")) << output;
    run("Earth", timeline, 80);
    EXPECT_TRUE(printed("summary: scenes visited: Earth, menu")) << output;
}

TEST_F(TapTourTest, ATouchOnEmptyScreenPressesNothing) {
    // Between the planet buttons and the slider, and in the middle of the
    // menu beside its buttons: the scene goes on as without the touch.
    struct Case {
        const char* scene;
        float x, y;
    };
    for (const Case& c : {Case{"SolarSystem", 400, 400}, Case{"menu", 1000, 360}, Case{"Car", 640, 500}}) {
        SCOPED_TRACE(c.scene);
        DumpedRun untouched, touched;
        ASSERT_EQ(untouched.run(c.scene, "[]", 80), 0);
        const Json tap = {{{"frame", 5}, {"touches", {touch("began", c.x, c.y)}}},
                          {{"frame", 6}, {"touches", {touch("ended", c.x, c.y)}}}};
        ASSERT_EQ(touched.run(c.scene, tap.dump(), 80), 0);
        EXPECT_EQ(touched.dump, untouched.dump);
        EXPECT_EQ(touched.output.substr(0, touched.output.find("summary: files written")),
                  untouched.output.substr(0, untouched.output.find("summary: files written")));
    }
}

TEST_F(TapTourTest, TwoFingersOnTwoSticksDriveBoth) {
    // Started, then the throttle pushed up and the steering pushed right at once, held.
    const Json timeline = {
        {{"frame", 5}, {"tap", "StartStop"}},
        {{"frame", 20},
         {"until", 30},
         {"touches",
          {{{"id", 0}, {"phase", "began"}, {"drag", {{"from", {140, 110}}, {"to", {140, 170}}}}},
           {{"id", 1}, {"phase", "began"}, {"drag", {{"from", {1140, 110}}, {"to", {1200, 110}}}}}}}},
        {{"frame", 31},
         {"until", 99},
         {"touches",
          {{{"id", 0}, {"phase", "stationary"}, {"position", {140, 170}}},
           {{"id", 1}, {"phase", "stationary"}, {"position", {1200, 110}}}}}},
    };
    run("Car", timeline, 100);
    const Json& left = fields("Canvas/LeftStick/LeftJoystick", "ZenuJoystickNew")["position"];
    const Json& right = fields("Canvas/RightStick/RightJoystick", "ZenuJoystickNew")["position"];
    EXPECT_NEAR(left[1].get<float>(), 1, 1e-4) << "60 pixels up on a 60-pixel stick";
    EXPECT_NEAR(left[0].get<float>(), 0, 1e-4);
    EXPECT_NEAR(right[0].get<float>(), 1, 1e-4);
    EXPECT_NEAR(right[1].get<float>(), 0, 1e-4);
    // Throttle forward with the wheels steered right: the car has moved forward and to the right.
    const Json& car = object("Car Page/Road/Car");
    EXPECT_GT(car["position"][2].get<float>(), 0.2f);
    EXPECT_GT(car["position"][0].get<float>(), 0.0f);
}

}  // namespace
}  // namespace bookar::test_support
