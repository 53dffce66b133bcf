// The laser's targets: rocks staying in the beam's trigger while it fires
// get their 2 s bursts and restart the hit sound; nothing else does.
#include <optional>

#include "platform/core/game_object.h"
#include "platform/particles/particle_system.h"
#include "tests/probe/probe_rig.h"

namespace bookar::test_support {
namespace {

// Puts a trigger box with the hit sound and three particle bursts into the probe scene, and moves
// tagged rocks into the box around a click of the laser button. The table test steps frame by
// frame, noting when the sound first plays and when the bursts switch on and off, and compares
// these times afterwards. The second test keeps two rocks in the box and reads the sound's
// position after each frame. Rocks start 5 units away, so contact begins when a test moves them to
// the origin.
constexpr const char* targetObjects = R"(
  {"id": "tip", "name": "LaserTip", "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1, 1, 1]}},
      {"type": "AudioSource", "fields": {"clip": "Sounds/Probe/laserHit"}},
      {"type": "laserTouch", "fields": {"laser": {"object": "beam"},
          "particle": {"object": "burstOne"}, "particle2": {"object": "burstTwo"}, "particle3": {"object": "burstThree"}}}]},
  {"id": "burstOne", "name": "BurstOne", "components": [{"type": "ParticleSystem", "fields": {"emissionRate": 100}}]},
  {"id": "burstTwo", "name": "BurstTwo", "components": [{"type": "ParticleSystem", "fields": {"emissionRate": 100}}]},
  {"id": "burstThree", "name": "BurstThree", "components": [{"type": "ParticleSystem", "fields": {"emissionRate": 100}}]})";

std::string rock(const std::string& name, const std::string& tag) {
    // Kinematic and without gravity, so a rock stays where the test puts it.
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "transform": {"position": [5, 0, 0]}, "components": [
        {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
        {"type": "SphereCollider", "fields": {"radius": 0.2}}]})";
}

struct Entry {
    const char* tag;
    double at;  // when it moves into the beam, seconds after the click
};

struct TargetCase {
    const char* name;
    std::vector<Entry> rocks;
    bool fire;
    bool bursts[3];  // of rockOne, rockTwo, rockThree
};

const char* const burstNames[] = {"BurstOne", "BurstTwo", "BurstThree"};

TEST_F(ProbeTest, RocksInTheFiringBeamBurstForTwoSecondsFromFirstContact) {
    // The beam fires for 0.5 s after the click, so a rock entering at 0.3 s is hit and one
    // entering at 0.7 s is not. The bursts listed are those expected to switch on, matched to the
    // rocks by their exact tags.
    const TargetCase cases[] = {
        {"the beam not firing", {{"rockOne", 0}}, false, {false, false, false}},
        {"in the beam at the click", {{"rockOne", 0}}, true, {true, false, false}},
        {"entering during the window", {{"rockTwo", 0.3}}, true, {false, true, false}},
        {"entering after the window", {{"rockThree", 0.7}}, true, {false, false, false}},
        {"two rocks at once", {{"rockOne", 0}, {"rockThree", 0}}, true, {true, false, true}},
        {"a tag differing in case", {{"RockOne", 0}}, true, {false, false, false}},
        {"an untagged collider", {{"Untagged", 0}}, true, {false, false, false}},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string more = targetObjects;
        // Named by index rather than by tag, so that the loop below can find the rocks again as
        // Rock0, Rock1.
        for (size_t i = 0; i < c.rocks.size(); ++i) more += "," + rock("Rock" + std::to_string(i), c.rocks[i].tag);
        load(more);
        // Emission has to be off before the click, or the first switch-on recorded below would
        // mean nothing.
        for (const char* burst : burstNames) EXPECT_FALSE(component<ParticleSystem>(burst).emissionEnabled);
        const AudioSource& hit = component<AudioSource>("LaserTip");
        if (c.fire) component<Button>("LaserButton").press();
        const double click = engine->time.time;
        std::optional<double> firstOn[3], firstOff[3];
        double firstContact = -1;
        bool heard = false;
        // Leaves room for a burst to end: one begun by a rock entering at 0.3 s is over at about
        // 2.3 s.
        while (engine->time.time < click + 3.5) {
            for (size_t i = 0; i < c.rocks.size(); ++i)
                if (engine->time.time >= click + c.rocks[i].at - 1e-6)
                    object("Rock" + std::to_string(i)).transform.localPosition = {0, 0, 0};
            engine->frame();
            // The hit sound marks the first contact. It is noted in the same pass as the bursts'
            // emission, so both times are from the end of the same frame.
            if (hit.isPlaying() && !heard) firstContact = engine->time.time;
            heard |= hit.isPlaying();
            for (int b = 0; b < 3; ++b) {
                const ParticleSystem& burst = component<ParticleSystem>(burstNames[b]);
                if (burst.emissionEnabled && !firstOn[b]) firstOn[b] = engine->time.time;
                if (firstOn[b] && !burst.emissionEnabled && !firstOff[b]) {
                    firstOff[b] = engine->time.time;
                    // At the end of a burst its live particles are gone in the same frame, not
                    // left to fade out.
                    EXPECT_EQ(burst.particleCount(), 0u);
                }
            }
        }
        // The sound plays exactly in the cases that expect a burst.
        EXPECT_EQ(heard, c.bursts[0] || c.bursts[1] || c.bursts[2]);
        for (int b = 0; b < 3; ++b) {
            SCOPED_TRACE(burstNames[b]);
            EXPECT_EQ(firstOn[b].has_value(), c.bursts[b]);
            if (!firstOn[b]) continue;
            EXPECT_NEAR(*firstOn[b], firstContact, 1e-6);
            // Has to stop the test when empty, since the next line reads the value.
            ASSERT_TRUE(firstOff[b].has_value());
            // The tolerance is one and a half frames of 0.02 s, as the end of a burst can fall
            // between frames.
            EXPECT_NEAR(*firstOff[b] - *firstOn[b], 2, 0.03);
        }
        EXPECT_TRUE(engine->log.errors().empty()) << engine->log.errors().front();
        engine.reset();
    }
}

TEST_F(ProbeTest, EveryStepOfTheWindowRestartsTheHitSound) {
    load(std::string(targetObjects) + "," + rock("RockA", "rockOne") + "," + rock("RockB", "rockTwo"));
    object("RockA").transform.localPosition = {0, 0, 0};
    object("RockB").transform.localPosition = {0, 0, 0};
    component<Button>("LaserButton").press();
    const AudioSource& hit = component<AudioSource>("LaserTip");
    // 20 frames are 0.4 s, inside the 0.5 s window. Without the restarts the sound's time would
    // grow by 0.02 s a frame.
    for (int frame = 0; frame < 20; ++frame) {
        engine->frame();
        ASSERT_TRUE(hit.isPlaying());
        // Restarted in this frame's physics step, then moved on by one frame.
        EXPECT_NEAR(hit.time(), 0.02, 1e-3);
    }
}

}  // namespace
}  // namespace bookar::test_support
