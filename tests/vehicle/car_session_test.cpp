// The Car scene as a reader drives it: the start button, then full throttle
// and full right lock on the thumb sticks, a circle at speed.
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/run_bookar.h"
#include "support/temp_folder.h"

namespace bookar::test_support {
namespace {

TEST(CarSession, DrivingACircleAtSpeedLeavesSkidMarks) {
    TempFolder scratch;
    const std::string session = std::string(BOOKAR_SOURCE_DIR) + "/content/sessions/car_circle.json";
    const std::string dump = (scratch.path / "dump.json").string();
    const Finished run = runBookar({"run", "--data", (scratch.path / "data").string(), "--scene", "Car", "--frames", "400",
                                    "--frame-time", "0.02", "--input", session, "--dump", dump},
                                   scratch);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("summary: errors logged: 0"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("info: yes\n"), std::string::npos);

    std::ifstream in(dump);
    const nlohmann::json objects = nlohmann::json::parse(in);
    int sections = -1;
    float speed = 0;
    for (const auto& object : objects) {
        const auto& types = object["components"];
        for (size_t i = 0; i < types.size(); ++i) {
            if (types[i] == "Skidmarks") sections = object["fields"][i]["numMarks"];
            if (types[i] == "Rigidbody" && object["path"] == "Car Page/Road/Car") {
                const auto& v = object["fields"][i]["velocity"];
                speed = std::hypot(v[0].get<float>(), v[2].get<float>());
            }
        }
    }
    EXPECT_GT(sections, 50) << "one section per skidding wheel and step";
    EXPECT_GT(speed, 10) << "still at speed";
}

}  // namespace
}  // namespace bookar::test_support
