// The scripted tour as a user runs it: the built program on the SolarSystem
// scene, with the speed slider raised, the Earth picked and then the Sun.
#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "solar_fixture.h"
#include "support/run_bookar.h"
#include "support/run_output.h"

namespace bookar::test_support {
namespace {

// Runs `bookar run` on the tour for `frames` frames of 0.02 s and returns its
// dump; `out` gets its lines without the summary.
Json runTour(int frames, const TempFolder& scratch, std::string& out) {
    const std::string tour = std::string(BOOKAR_SOURCE_DIR) + "/tests/solar/solar_tour.json";
    Finished run = runBookar({"run", "--scene", "SolarSystem", "--frame-time", "0.02", "--frames",
                              std::to_string(frames), "--input", tour, "--data", (scratch.path / "data").string(),
                              "--dump", (scratch.path / "dump.json").string()},
                             scratch);
    EXPECT_TRUE(run.exited && run.exitCode == 0) << run.err;
    out = runLines(run.out);
    return Json::parse(scratch.read("dump.json"));
}

const Json& entry(const Json& dump, const std::string& pathEnd) {
    for (const Json& object : dump)
        if (object["path"].get<std::string>().ends_with(pathEnd)) return object;
    static const Json none;
    ADD_FAILURE() << "no object " << pathEnd;
    return none;
}

Vec3 position(const Json& object) {
    return {object["position"][0].get<float>(), object["position"][1].get<float>(), object["position"][2].get<float>()};
}

TEST(SolarTour, TheOverviewTurnsThenThePickedEarthGlidesToTheCentreAndTheSunViewReturns) {
    TempFolder scratch;
    std::string out;
    // Frame 99: the overview, turning at the slider's speed.
    Json overview = runTour(99, scratch, out);
    EXPECT_EQ(out, "info: scene loaded: SolarSystem\ndevice: progress hidden\ndevice: progress hidden\ndevice: screen stays on\n");
    const Json& earthGroup = entry(overview, "/SunGroup/EarthGroup");
    EXPECT_EQ(earthGroup["layer"], 10);
    EXPECT_EQ(entry(overview, "/Moon")["layer"], 20);
    Json earlier = runTour(98, scratch, out);
    EXPECT_GT(glm::distance(position(earthGroup), position(entry(earlier, "/SunGroup/EarthGroup"))), 1e-3f);

    // Frame 399: the Earth picked at frame 100 rests on the centre point, scaled up with its Moon shown.
    Json focused = runTour(399, scratch, out);
    EXPECT_EQ(out, "info: scene loaded: SolarSystem\ndevice: progress hidden\ndevice: progress hidden\ndevice: screen stays on\n");
    const Json& earth = entry(focused, "MainGroup/EarthGroup");
    EXPECT_NEAR(glm::distance(position(earth), Vec3(0, 0.055f, 0)), 0, 1e-5f);
    EXPECT_EQ(earth["scale"], Json::array({27.0, 27.0, 27.0}));
    EXPECT_EQ(entry(focused, "EarthGroup/Moon")["layer"], 10);
    EXPECT_EQ(entry(focused, "EarthGroup/Earth")["layer"], 10);
    EXPECT_EQ(entry(focused, "/SunSphere")["layer"], 20);

    // Frame 420: the Sun view again, with its overview under the Sun group.
    Json back = runTour(420, scratch, out);
    EXPECT_EQ(entry(back, "MainGroup/SunGroup")["scale"][0].get<float>(), 0.11f);
    EXPECT_EQ(entry(back, "/SunSphere")["layer"], 8);
    EXPECT_EQ(entry(back, "SunGroup/EarthGroup/Moon")["layer"], 20);
}

}  // namespace
}  // namespace bookar::test_support
