// The Car scene as a reader drives it: the start button, then full throttle
// and full right lock on the thumb sticks, a circle at speed.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "support/run_bookar.h"
#include "support/temp_folder.h"

namespace bookar::test_support {
namespace {

// The loudness (root mean square, full scale 1) of one channel of a 16-bit
// stereo WAV at 48 kHz, between two times in seconds.
float loudness(const std::vector<char>& wav, double from, double to) {
    const size_t data = std::string_view(wav.data(), wav.size()).find("data") + 8;
    const size_t first = data + static_cast<size_t>(from * 48000) * 4;
    const size_t last = std::min(wav.size(), data + static_cast<size_t>(to * 48000) * 4);
    double sum = 0;
    size_t count = 0;
    for (size_t at = first; at + 4 <= last; at += 4, ++count) {
        int16_t sample;
        std::memcpy(&sample, &wav[at], 2);
        sum += (sample / 32768.0) * (sample / 32768.0);
    }
    return count ? static_cast<float>(std::sqrt(sum / count)) : 0;
}

TEST(CarSession, DrivingACircleAtSpeedLeavesSkidMarksSmokeAndSound) {
    TempFolder scratch;
    const std::string session = std::string(BOOKAR_SOURCE_DIR) + "/content/sessions/car_circle.json";
    const std::string dump = (scratch.path / "dump.json").string();
    const std::string sound = (scratch.path / "car.wav").string();
    const Finished run = runBookar({"run", "--data", (scratch.path / "data").string(), "--scene", "Car", "--frames", "400",
                                    "--frame-time", "0.02", "--input", session, "--dump", dump, "--audio", sound},
                                   scratch);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("summary: errors logged: 0"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("info: yes\n"), std::string::npos);

    std::ifstream in(dump);
    const nlohmann::json objects = nlohmann::json::parse(in);
    int sections = -1;
    float speed = 0;
    int puffs = 0, smoke = 0;
    for (const auto& object : objects) {
        const auto& types = object["components"];
        if (object["path"] == "TyreSmoke") {
            ++puffs;
            smoke += object["fields"][0]["liveParticles"].get<int>();
        }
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
    // Each sliding tyre leaves a puff a frame, and each lives 0.6 s.
    EXPECT_GT(puffs, 10);
    EXPECT_LE(puffs, 4 * 30);
    EXPECT_GT(smoke, puffs) << "every puff holds its particles";

    std::ifstream wavFile(sound, std::ios::binary);
    const std::vector<char> wav((std::istreambuf_iterator<char>(wavFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(loudness(wav, 0, 0.1), 0) << "standing: silent";
    EXPECT_GT(loudness(wav, 0.5, 3), 0.05) << "the engine, with the throttle held";
    EXPECT_GT(loudness(wav, 5, 8), loudness(wav, 0.5, 3)) << "the skids join the engine";
}

}  // namespace
}  // namespace bookar::test_support
