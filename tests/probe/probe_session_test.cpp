// The Probe scene as a reader plays it, through the program: the camera
// switched on, the laser fired at the rocks, the elevator raised, with the
// session's sound written to a WAV file and the scene dumped at the end.
#include <sndfile.h>

#include <nlohmann/json.hpp>

#include "support/run_bookar.h"

namespace bookar::test_support {
namespace {

// Runs the whole program on the Probe scene with scripted input, then checks what it leaves
// behind: exit code, printed text, the JSON dump of the scene and the WAV file. run() writes the
// input events to a scratch folder and has the dump written there too; objectAt() picks an object
// from that dump by path and fieldsOf() one component's fields. Both add a test failure and return
// a null value when nothing matches, so the message names what was sought.
nlohmann::json objectAt(const nlohmann::json& dump, const std::string& path) {
    for (const nlohmann::json& object : dump)
        if (object["path"] == path) return object;
    ADD_FAILURE() << "no object " << path;
    return {};
}

nlohmann::json fieldsOf(const nlohmann::json& object, const std::string& component) {
    // The dump keeps names and fields in two lists of the same order, so a component's index also
    // finds its fields. With two components of one name the first is taken.
    for (size_t i = 0; i < object["components"].size(); ++i)
        if (object["components"][i] == component) return object["fields"][i];
    ADD_FAILURE() << object["path"] << " has no " << component;
    return {};
}

class ProbeSessionTest : public ::testing::Test {
protected:
    Finished run(int frames, const std::string& events, std::vector<std::string> more = {}) {
        scratch.write("events.json", events);
        std::vector<std::string> arguments = {"run", "--data", (scratch.path / "data").string(), "--scene", "Probe",
                                              "--frames", std::to_string(frames), "--frame-time", "0.02",
                                              "--input", (scratch.path / "events.json").string(),
                                              "--dump", (scratch.path / "dump.json").string()};
        // Further arguments go after the common ones, such as the audio file's path.
        arguments.insert(arguments.end(), more.begin(), more.end());
        return runBookar(arguments, scratch);
    }
    TempFolder scratch;
};

TEST_F(ProbeSessionTest, FiringAtTheRocksBurstsThemAndTheSoundIsWritten) {
    // Frames of 0.02 s: the camera at 0.1 s, the laser at 1.4 s, the elevator at 1.5 s; the dump at 2 s.
    const std::string wav = (scratch.path / "session.wav").string();
    Finished result = run(100, R"([{"frame": 5, "value": {"object": "CameraToggle", "value": true}},
                                   {"frame": 70, "press": "LaserButton"},
                                   {"frame": 75, "value": {"object": "ElevatorToggle", "value": true}}])",
                          {"--audio", wav});
    // Stops here on failure, as the dump and the sound read below need a finished run.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("summary: errors logged: 0\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(wav + "\n"), std::string::npos) << "the sound is a file written";

    const nlohmann::json dump = nlohmann::json::parse(scratch.read("dump.json"));
    for (const char* rock : {"Probe/Mission/RockOne/Burst", "Probe/Mission/RockTwo/Burst", "Probe/Mission/RockThree/Burst"}) {
        SCOPED_TRACE(rock);
        const nlohmann::json burst = fieldsOf(objectAt(dump, rock), "ParticleSystem");
        // The laser fires at frame 70 of 100, so the dump comes 0.6 s later, within the bursts' 2
        // s.
        EXPECT_EQ(burst["emissionEnabled"], true);
        EXPECT_GT(burst["liveParticles"].get<int>(), 0);
    }
    EXPECT_EQ(objectAt(dump, "Probe/Mission/Rover/CameraHead/LaserBeam")["layer"], 31);  // fired, and done
    EXPECT_EQ(fieldsOf(objectAt(dump, "Probe/Mission/Rover"), "Rigidbody")["isKinematic"], true);
    EXPECT_EQ(objectAt(dump, "Canvas/CameraFrame")["active"], true);
    // The toggle at frame 75 leaves 25 frames, 0.5 s of the 2 s fade, so the platform has left its
    // rest but is still low.
    const float platform = objectAt(dump, "Probe/Mission/Elevator/Platform")["position"][1].get<float>();
    EXPECT_GT(platform, 0.006f) << "the elevator rises";
    EXPECT_LT(platform, 0.08f) << "within its 2 s fade";

    SF_INFO info{};
    SNDFILE* sound = sf_open(wav.c_str(), SFM_READ, &info);
    ASSERT_NE(sound, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.samplerate, 48000);
    EXPECT_EQ(info.channels, 2);
    // 100 frames of 0.02 s are 2 s, or 96000 sample frames, each holding one sample for either
    // channel.
    ASSERT_EQ(info.frames, 2 * 48000);  // two seconds
    std::vector<float> samples(static_cast<size_t>(info.frames) * 2);
    sf_readf_float(sound, samples.data(), info.frames);
    sf_close(sound);
    // Silent until the click 0.5 s after the toggle; the hits 1.4 s in.
    auto loudest = [&](double from, double to) {
        float peak = 0;
        // The samples of the two channels alternate. Seconds become whole sample frames before
        // doubling, so a range starts at the first channel: 0.55 s is frame 26400, index 52800.
        for (size_t i = static_cast<size_t>(from * 48000) * 2; i < static_cast<size_t>(to * 48000) * 2; ++i)
            peak = std::max(peak, std::abs(samples[i]));
        return peak;
    };
    // The toggle at 0.1 s puts the click at 0.6 s. The silent ranges must be exactly zero and keep
    // 0.05 s away from the sounds' starts.
    EXPECT_EQ(loudest(0, 0.55), 0);
    EXPECT_GT(loudest(0.6, 0.7), 0.1f);
    EXPECT_EQ(loudest(0.75, 1.35), 0);
    EXPECT_GT(loudest(1.4, 1.7), 0.1f);
}

TEST_F(ProbeSessionTest, WithoutAudioNoSoundIsWrittenAndABadPlaceFailsAtTheStart) {
    Finished quiet = run(10, "[]");
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    // The run with audio prints the path of the file it wrote, so no such name may appear here.
    EXPECT_EQ(quiet.out.find(".wav"), std::string::npos);

    // The folder in this path does not exist, so the file cannot be created.
    const std::string nowhere = (scratch.path / "missing/session.wav").string();
    Finished failed = run(10, "[]", {"--audio", nowhere});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.err.find("bookar: cannot write the sound to " + nowhere), std::string::npos) << failed.err;
    // The summary is printed by a run that finishes, so its absence goes with failing before the
    // frames.
    EXPECT_EQ(failed.out.find("summary:"), std::string::npos) << "no frame ran";
}

}  // namespace
}  // namespace bookar::test_support
