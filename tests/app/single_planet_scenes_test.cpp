// The single-planet scenes as `bookar run` runs them: their moons, the zoom
// gate, the pass counter and the scene effects, read from the dump.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/dumped_run.h"

namespace bookar::test_support {
namespace {

using Json = nlohmann::json;

class SinglePlanetSceneTest : public ::testing::Test, protected DumpedRun {
protected:
    void run(const std::string& scene, const Json& timeline, int frames) {
        ASSERT_EQ(DumpedRun::run(scene, timeline.dump(), frames), 0) << errors;
    }
    static Json page(const char* name, int frame) {
        return {{"frame", frame}, {"images", {{{"name", name}, {"state", "tracking"}, {"position", {0, 0, 0.4}}}}}};
    }
};

Json spread(int first) {
    Json events = Json::array();
    for (int i = 0; i < 4; ++i) {
        Json touches = Json::array();
        for (int id : {0, 1}) {
            const float x = id == 0 ? 500 - 25.0f * i : 800 + 25.0f * i;
            touches.push_back({{"id", id}, {"phase", "moved"}, {"position", {x, 300}}, {"movement", {id ? 25 : -25, 0}}});
        }
        events.push_back({{"frame", first + i}, {"touches", touches}});
    }
    return events;
}

TEST_F(SinglePlanetSceneTest, EveryPlanetZoomsOnlyOnceItsPageWasTrackedAndItsSunlightFollowsTheCamera) {
    for (const char* planet : {"Mars", "Jupiter", "Europa"}) {
        SCOPED_TRACE(planet);
        const std::string globe = std::string(planet) + " Page/" + planet + "/" + planet + " Globe";
        Json untracked = spread(5);
        untracked.push_back({{"frame", 0}, {"light", {{"brightness", 0.7}}}});
        run(planet, untracked, 12);
        EXPECT_NEAR(object(globe)["scale"][0].get<float>(), 0.1f, 1e-6) << "the gate keeps the zoom off";
        EXPECT_EQ(fields("Sunlight", "Light")["intensity"].get<float>(), 0.7f);
        EXPECT_EQ(fields("Sunlight", "Light")["colorTemperature"].get<float>(), 6570) << "not in the estimate: as authored";

        Json tracked = spread(5);
        tracked.push_back(page(planet, 2));
        run(planet, tracked, 12);
        EXPECT_NEAR(object(globe)["scale"][0].get<float>(), 0.2f, 1e-4);
        EXPECT_NE(output.find("summary: errors logged: 0\n"), std::string::npos) << output;
    }
}

TEST_F(SinglePlanetSceneTest, MoonsOrbitAndEuropaCountsItsPassesByTheEarth) {
    // Europa starts half an orbit before the Earth model: at 80 degrees a
    // second it reaches it after 2.25 s and again 4.5 s later.
    run("Jupiter", Json::array({page("Jupiter", 0)}), 200);
    EXPECT_EQ(fields("Jupiter Page/Jupiter/Europa Passes", "Label")["text"], "1");
    EXPECT_NE(output.find("info: Passed Through1\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("Passed Through2"), std::string::npos);
    const Json& io = object("Jupiter Page/Jupiter/Jupiter Globe/Io")["position"];
    const Json& jupiter = object("Jupiter Page/Jupiter/Jupiter Globe")["position"];
    // 200 frames of 160 degrees a second: 640 degrees round from +x.
    const float bearing = std::atan2(io[0].get<float>() - jupiter[0].get<float>(),
                                     io[2].get<float>() - jupiter[2].get<float>()) * 180 / 3.14159265f;
    EXPECT_NEAR(bearing, 90 + 640 - 720, 0.5);

    // A page tipped towards the reader, as one holds a book: the orbits stay
    // about the vertical and Europa still meets the Earth.
    Json tipped = page("Jupiter", 0);
    tipped["images"][0]["rotation"] = {-0.4617, 0, 0, 0.887};
    run("Jupiter", Json::array({tipped}), 200);
    EXPECT_EQ(fields("Jupiter Page/Jupiter/Europa Passes", "Label")["text"], "1");
}

TEST_F(SinglePlanetSceneTest, TheEffectsShowInTheDump) {
    run("Mars", Json::array({page("Mars", 0)}), 30);
    // The alarm light: 0.02 s frames give the siren an intensity of 2.
    EXPECT_EQ(fields("Mars Page/Mars/Landing Beacon/Siren", "Light")["intensity"].get<float>(), 2);
    run("Europa", Json::array({page("Europa", 0)}), 30);
    const Json& glow = fields("Europa Page/Europa/Ice Glow", "Light");
    EXPECT_GE(glow["intensity"].get<float>(), 0.5f);
    EXPECT_LE(glow["intensity"].get<float>(), 0.6f);
    EXPECT_GE(glow["range"].get<float>(), 0.08f);
    EXPECT_LE(glow["range"].get<float>(), 0.12f);
    run("Jupiter", Json::array({page("Jupiter", 0), {{"frame", 10}, {"tilt", {0.3, 0, -0.95}}}}), 12);
    // Tilted right by 0.3 at a speed of 0.05: the stars step 0.4 of 0.015 to the left.
    EXPECT_NEAR(object("Jupiter Page/Jupiter/Backdrop/Star Field")["position"][0].get<float>(), -0.4f * 0.015f, 1e-4);
}

}  // namespace
}  // namespace bookar::test_support
