// Animation cross-fades: the weights move over the fade time and the clips'
// curves move the transforms by them.
#include "platform/animation/animation.h"
#include "platform/core/game_object.h"
#include "support/engine_fixture.h"

namespace bookar::test_support {
namespace {

// An elevator whose platform rises from 0 to 2 in clip "In" and comes back in
// "Out", each 1 s long, and turns by 90 about Y in "In".
constexpr const char* elevatorScene = R"([{"id": "elevator", "name": "Elevator", "components": [{"type": "Animation", "fields": {
    "playAutomatically": false,
    "clips": [
        {"name": "In", "length": 1, "curves": [
            {"path": "Shaft/Platform", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]},
            {"path": "Shaft/Platform", "property": "euler", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}]},
        {"name": "Out", "length": 1, "curves": [
            {"path": "Shaft/Platform", "property": "position", "keys": [{"time": 0, "value": [0, 2, 0]}, {"time": 1, "value": [0, 0, 0]}]}]}]}}]},
    {"id": "shaft", "name": "Shaft", "parent": "elevator"},
    {"name": "Platform", "parent": "shaft"}])";

class CrossFadeTest : public EngineTest {
protected:
    Animation& load(const std::string& objects = elevatorScene) {
        writeScene("scene", objects);
        start();
        EXPECT_TRUE(engine->scenes.load("scene")) << engine->log.errors().back();
        frames(1);
        return *engine->find("Elevator")->getComponent<Animation>();
    }
    float height() { return engine->find("Platform")->transform.localPosition.y; }
};

TEST_F(CrossFadeTest, AFadeMovesTheWeightsOverItsTimeAndBlendsTheCurves) {
    // Frames of 0.02 s; the fades take 2 s.
    struct Step {
        const char* clip;  // faded to before the frames, or null
        int frames;
        float inWeight, outWeight, height;
    };
    const Step steps[] = {
        // From rest at 0: In rises to 2 in 1 s while its weight reaches 0.5.
        {"In", 50, 0.5f, 0, 1.0f},
        {nullptr, 50, 1, 0, 2.0f},
        // Out falls from 2 while In, ended, still holds its last pose.
        {"Out", 25, 0.75f, 0.25f, 2 * 0.75f + 1.0f * 0.25f},
        {nullptr, 75, 0, 1, 0.0f},
        // Back in half-way through a fade out: In restarts from its start.
        {"In", 1, 0.01f, 0.99f, (0.04f * 0.01f + 0 * 0.99f) / 1.0f},
    };
    Animation& elevator = load();
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.clip ? step.clip : "then") + " for " + std::to_string(step.frames));
        if (step.clip) {
            ASSERT_TRUE(elevator.crossFade(step.clip, 2));
        }
        frames(step.frames);
        EXPECT_NEAR(elevator.state("In")->weight, step.inWeight, 1e-4);
        EXPECT_NEAR(elevator.state("Out")->weight, step.outWeight, 1e-4);
        EXPECT_NEAR(height(), step.height, 1e-3);
    }
    EXPECT_TRUE(engine->log.errors().empty());
}

TEST_F(CrossFadeTest, AFadedOutClipStopsAndRotationsBlendFromThePoseAtTheStart) {
    Animation& elevator = load();
    ASSERT_TRUE(elevator.crossFade("In", 2));
    frames(50);
    // Half the weight of a quarter turn, from the unturned start.
    EXPECT_NEAR(engine->find("Platform")->transform.localEulerAngles().y, 45, 1e-2);
    frames(50);
    ASSERT_TRUE(elevator.crossFade("Out", 0.5f));
    frames(25);
    EXPECT_FALSE(elevator.state("In")->playing);
    EXPECT_EQ(elevator.state("In")->weight, 0);
    EXPECT_NEAR(height(), 1.0f, 1e-3);  // Out alone, half-way
    frames(26);
    // Out, which does not turn it, leaves the turn as it was.
    EXPECT_NEAR(engine->find("Platform")->transform.localEulerAngles().y, 90, 1e-2);
    EXPECT_FALSE(elevator.isPlaying());
    EXPECT_NEAR(height(), 0.0f, 1e-4);
}

TEST_F(CrossFadeTest, AnUnknownClipChangesNothingAndACurveBelowNothingIsNamedOnce) {
    Animation& elevator = load();
    EXPECT_FALSE(elevator.crossFade("Sideways", 2));
    frames(5);
    EXPECT_FALSE(elevator.isPlaying());
    EXPECT_EQ(height(), 0);
    engine.reset();

    Animation& broken = load(R"([{"name": "Elevator", "components": [{"type": "Animation", "fields": {
        "clip": "In", "clips": [{"name": "In", "curves": [{"path": "Nowhere", "keys": [{"time": 0, "value": [0, 1, 0]}]}]}]}}]}])");
    frames(5);
    EXPECT_TRUE(broken.isPlaying() || broken.state("In")->time > 0);
    EXPECT_EQ(engine->log.errors(), std::vector<std::string>{
        "animation: clip \"In\" on \"Elevator\" names \"Nowhere\", which is not below it"});
}

}  // namespace
}  // namespace bookar::test_support
