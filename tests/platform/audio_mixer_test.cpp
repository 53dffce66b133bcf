// Audio clips read from resources, sources playing, pausing and ending in
// game time, and the mixer's 48 kHz sound.
#include <cmath>
#include <span>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "support/engine_fixture.h"
#include "tests/platform/audio_clip_files.h"

namespace bookar::test_support {
namespace {

// Plays generated WAV clips through AudioSource components and checks their state, their clip time
// and the samples the mixer hands out. A test writes its clips and scenes first, then starts the
// engine, loads a scene and runs frames of 0.02 s. `listen` needs a started engine, and comes
// before the load so that sources playing on awake are heard from their first sample. What it
// collects in `heard` belongs to the fixture, so it outlives an engine reset and piles up until
// cleared.
class AudioTest : public EngineTest {
protected:
    // A mono clip of `seconds` at `rate`, every sample `value` (or a ramp
    // from 0 when `ramp`).
    void addClip(const std::string& name, int rate, float seconds, float value, bool ramp = false) {
        // Rounds rather than truncates, so that a product landing just under a whole number does
        // not lose a frame.
        std::vector<float> samples(static_cast<size_t>(std::lround(rate * seconds)));
        // A ramp rises by 0.001 per clip frame, which lets a test read the clip position straight
        // from a sample.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = ramp ? static_cast<float>(i) / 1000.0f : value;
        writeSoundFile(content.path / ("resources/Sounds/" + name + ".wav"), rate, 1, samples);
    }
    // Both arguments are pasted in unescaped: `fields` must be a complete JSON object, and
    // `object` must hold no quotes or backslashes.
    std::string source(const std::string& object, const std::string& fields) {
        return R"({"name": ")" + object + R"(", "components": [{"type": "AudioSource", "fields": )" + fields + "}]}";
    }
    AudioSource& sourceOn(const std::string& object) { return *engine->find(object)->getComponent<AudioSource>(); }
    // Collects what the mixer hands out.
    void listen() {
        // A span does not own its samples, so they are copied out during the call.
        engine->system<AudioMixer>().setOutput(
            [this](std::span<const float> samples) { heard.insert(heard.end(), samples.begin(), samples.end()); });
    }
    std::vector<float> heard;
};

TEST_F(AudioTest, AClipIsReadFromItsResourcePathAndABadOneFailsTheSceneNamingIt) {
    addClip("beep", 24000, 0.5f, 0.25f);
    content.write("resources/Sounds/broken.wav", "not a sound");
    writeScene("good", "[" + source("Speaker", R"({"clip": "Sounds/beep"})") + "]");
    struct Case {
        const char* clip;
        const char* error;
    };
    const Case bad[] = {{"Sounds/broken", "audio clip \"Sounds/broken\" is not a readable sound file"},
                        {"Sounds/absent", "Sounds/absent"}};
    // Each bad clip gets its own scene, "bad0" and "bad1", so that one failure cannot hide the
    // other.
    for (size_t i = 0; i < std::size(bad); ++i)
        writeScene("bad" + std::to_string(i),
                   "[" + source("Speaker", std::string(R"({"clip": ")") + bad[i].clip + "\"}") + "]");
    start();
    ASSERT_TRUE(engine->scenes.load("good"));
    frames(1);
    const AudioClip& clip = *sourceOn("Speaker").clip;
    EXPECT_EQ(clip.sampleRate, 24000);
    EXPECT_EQ(clip.channels, 1);
    // 24000 frames a second for 0.5 s.
    EXPECT_EQ(clip.frames(), 12000u);
    EXPECT_FLOAT_EQ(clip.samples[100], 0.25f);
    for (size_t i = 0; i < std::size(bad); ++i) {
        SCOPED_TRACE(bad[i].clip);
        EXPECT_FALSE(engine->scenes.load("bad" + std::to_string(i)));
        ASSERT_FALSE(engine->log.errors().empty());
        // Errors may remain from the previous pass, so only the newest is looked at. For the
        // absent file just its path must appear in the text, whatever the wording.
        EXPECT_NE(engine->log.errors().back().find(bad[i].error), std::string::npos) << engine->log.errors().back();
    }
}

// One second of clip at 48 kHz; frames of 0.02 s.
TEST_F(AudioTest, APlayingSourceAdvancesByItsPitchAndEndsOrLoops) {
    struct Case {
        const char* name;
        float pitch;
        bool loop;
        int frames;
        bool playing;
        double time;
    };
    // The expected time is frames x 0.02 x pitch. 25 frames at pitch 1 give 0.5 s; 50 frames reach
    // the full second, where the source ends and its time returns to 0. Looping at pitch 2, 30
    // frames give 1.2 s, which wraps to 0.2.
    const Case cases[] = {
        {"halfway", 1, false, 25, true, 0.5},
        {"at the end", 1, false, 50, false, 0},
        {"twice as fast ends in half the time", 2, false, 25, false, 0},
        {"half as fast", 0.5f, false, 50, true, 0.5},
        {"looping wraps round", 2, true, 30, true, 0.2},
    };
    addClip("tone", 48000, 1, 0.1f);
    // Each case runs with and without an output, because a source must advance and end in game
    // time even when nobody takes the sound.
    for (bool mixing : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mixing ? ", mixed" : ", not mixed"));
            writeScene("scene", "[" + source("Speaker", R"({"clip": "Sounds/tone", "pitch": )" + std::to_string(c.pitch) +
                                                            R"(, "loop": )" + (c.loop ? "true" : "false") + "}") +
                                    "]");
            start();
            if (mixing) listen();
            ASSERT_TRUE(engine->scenes.load("scene"));
            frames(1);
            AudioSource& speaker = sourceOn("Speaker");
            EXPECT_FALSE(speaker.isPlaying());
            speaker.play();
            frames(c.frames);
            EXPECT_EQ(speaker.isPlaying(), c.playing);
            EXPECT_NEAR(speaker.time(), c.time, 1e-4);
            EXPECT_EQ(engine->system<AudioMixer>().playingCount(), c.playing ? 1u : 0u);
            // The next case starts a new engine; `speaker` refers into this one and must not be
            // used past here.
            engine.reset();
        }
    }
}

TEST_F(AudioTest, PauseHoldsPlayRestartsFromTheStartAndStopOrDisablingEnds) {
    addClip("tone", 48000, 1, 0.1f);
    writeScene("scene", "[" + source("Speaker", R"({"clip": "Sounds/tone"})") + "]");
    start();
    ASSERT_TRUE(engine->scenes.load("scene"));
    frames(1);
    AudioSource& speaker = sourceOn("Speaker");
    speaker.play();
    frames(10);
    speaker.pause();
    frames(10);
    EXPECT_FALSE(speaker.isPlaying());
    // Ten frames of 0.02 s before the pause, and none of the ten after it counted.
    EXPECT_NEAR(speaker.time(), 0.2, 1e-4);
    speaker.play();
    frames(5);
    // Counted from the start again: 5 x 0.02 = 0.1, where resuming would have given 0.3.
    EXPECT_NEAR(speaker.time(), 0.1, 1e-4);
    speaker.stop();
    EXPECT_FALSE(speaker.isPlaying());
    EXPECT_EQ(speaker.time(), 0);
    speaker.play();
    engine->find("Speaker")->setActive(false);
    EXPECT_FALSE(speaker.isPlaying());
    speaker.play();  // an inactive source stays silent
    frames(1);
    EXPECT_FALSE(speaker.isPlaying());
    EXPECT_EQ(engine->system<AudioMixer>().playingCount(), 0u);
}

TEST_F(AudioTest, TheMixerSumsThePlayingSourcesByVolumeAt48kHzAndClips) {
    // At 48 kHz this is 4800 frames, so it ends after five engine frames.
    addClip("quiet", 48000, 0.1f, 0.25f);
    addClip("loud", 48000, 1, 0.9f);
    writeScene("scene", "[" + source("A", R"({"clip": "Sounds/quiet", "playOnAwake": true})") + "," +
                            source("B", R"({"clip": "Sounds/quiet", "volume": 0.5, "playOnAwake": true})") + "," +
                            source("C", R"({"clip": "Sounds/loud"})") + "," +
                            source("D", R"({"clip": "Sounds/loud"})") + "]");
    start();
    listen();
    ASSERT_TRUE(engine->scenes.load("scene"));
    frames(50);
    // One second of stereo sound: the two quiet ones for their 0.1 s, then silence.
    ASSERT_EQ(heard.size(), 2u * 48000);
    // 0.25 at full volume plus 0.25 x 0.5. Samples are interleaved, so indices 0 and 1 are the two
    // channels of the first frame, and a mono clip sounds equally in both.
    EXPECT_FLOAT_EQ(heard[0], 0.375f);
    EXPECT_FLOAT_EQ(heard[1], 0.375f);
    // 4799 is the last frame of the quiet clips and 4800 the first one after them, which pins the
    // end to the exact frame.
    EXPECT_FLOAT_EQ(heard[2 * 4799], 0.375f);
    EXPECT_EQ(heard[2 * 4800], 0.0f);
    EXPECT_EQ(heard.back(), 0.0f);
    heard.clear();
    sourceOn("C").play();
    sourceOn("D").play();
    frames(1);
    // One engine frame: 0.02 s x 48000 = 960 stereo frames.
    ASSERT_EQ(heard.size(), 2u * 960);
    EXPECT_EQ(heard[10], 1.0f);  // 1.8 clipped
}

TEST_F(AudioTest, PitchResamplesTheClipLinearly) {
    // A ramp at 24 kHz: each output frame at pitch 1 lies halfway between
    // two clip frames, at pitch 2 on every clip frame.
    addClip("ramp", 24000, 1, 0, true);
    struct Case {
        float pitch;
        float step;  // ramp rise per output frame
    };
    // The step is pitch x 24000 / 48000 x 0.001, so pitch 0.5 moves a quarter of a clip frame each
    // time and gives 0.00025. Even at pitch 2 the 960 frames only reach 0.959, below the level
    // where the mixer clips.
    for (const Case c : {Case{1, 0.0005f}, Case{2, 0.001f}, Case{0.5f, 0.00025f}}) {
        SCOPED_TRACE(c.pitch);
        writeScene("scene", "[" + source("Speaker", R"({"clip": "Sounds/ramp", "playOnAwake": true, "pitch": )" +
                                                        std::to_string(c.pitch) + "}") +
                                "]");
        heard.clear();
        start();
        listen();
        ASSERT_TRUE(engine->scenes.load("scene"));
        frames(1);
        ASSERT_EQ(heard.size(), 2u * 960);
        // The first frames fall on and between clip frames; 501 shows that no error builds up. At
        // pitch 0.5 it lies at clip position 125.25, so 0.12525 is expected.
        for (size_t frame : {0u, 1u, 2u, 3u, 501u})
            EXPECT_NEAR(heard[2 * frame], c.step * static_cast<float>(frame), 1e-6) << frame;
        engine.reset();
    }
}

}  // namespace
}  // namespace bookar::test_support
