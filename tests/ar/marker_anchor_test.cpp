// MarkerAnchor: its easing factors against the frame rate, the locks, and
// what happens without an anchor.
#include "ar/MarkerAnchor.h"
#include "ar/ar_components.h"
#include "ar/ar_rig.h"

namespace bookar::test_support {
namespace {

const Quat anchorTurn = angleAxis(90, axis::up) * angleAxis(40, axis::right);

Quat nlerp(Quat from, Quat to, float t) {
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}

class MarkerAnchorTest : public EngineTestWith<registerArComponents> {
protected:
    // A follower at the origin, unturned, and an anchor at (1, 0, 0) turned.
    MarkerAnchor& follow(const std::string& fields = "{}") {
        writeScene("s", R"([{"name": "Follower", "components": [{"type": "MarkerAnchor", "fields": )" + fields + R"(}]},
                            {"name": "Anchor", "transform": {"position": [1, 0, 0]}}])");
        start();
        EXPECT_TRUE(engine->scenes.load("s"));
        frames(1);  // before its first frame the anchor became its own object
        auto& anchor = *engine->find("Follower")->getComponent<MarkerAnchor>();
        engine->find("Anchor")->transform.setRotation(anchorTurn);
        anchor.anchor = engine->find("Anchor");
        return anchor;
    }
    Transform& follower() { return engine->find("Follower")->transform; }
};

struct RateCase {
    double framesPerSecond;
    float positionFactor, rotationFactor;
};

const RateCase rates[] = {
    {60, 1.0f / 30, 0.75f},
    {50, 0.04f, 0.9f},
    {45, 2.0f / 45, 1},  // the rotation snaps from here down
    {30, 1.0f / 15, 1},
    {2, 1, 1},           // and the position too
    {1, 1, 1},
};

TEST_F(MarkerAnchorTest, EasesByTwiceAndFortyFiveTimesTheFrameDurationAtMostOne) {
    for (const RateCase& rate : rates) {
        SCOPED_TRACE(rate.framesPerSecond);
        follow();
        static_cast<ExactClock&>(engine->clock()).step = 1.0 / rate.framesPerSecond;
        Vec3 position{0, 0, 0};
        Quat rotation = identityRotation();
        for (int frame = 0; frame < 3; ++frame) {
            frames(1);
            position = glm::mix(position, Vec3(1, 0, 0), rate.positionFactor);
            rotation = nlerp(rotation, anchorTurn, rate.rotationFactor);
            expectNear(follower().position(), position);
            expectSameTurn(follower().rotation(), rotation);
        }
        engine.reset();
    }
}

TEST_F(MarkerAnchorTest, LockToAnchorFollowsTheRotationOnly) {
    follow(R"({"lockToAnchor": true})");
    frames(5);
    EXPECT_EQ(follower().position(), Vec3(0, 0, 0));
    expectSameTurn(follower().rotation(), anchorTurn, 1e-3f);
}

TEST_F(MarkerAnchorTest, LockToWorldYKeepsOnlyTheHeading) {
    // Of a turned anchor, and of itself: pitch and roll fade out.
    follow(R"({"lockToWorldY": true})");
    frames(30);
    expectSameTurn(follower().rotation(), angleAxis(90, axis::up), 1e-4f);

    auto& own = *engine->find("Follower")->getComponent<MarkerAnchor>();
    own.anchor = engine->find("Follower");
    follower().setRotation(fromEuler({25, 200, -15}));
    frames(30);
    expectSameTurn(follower().rotation(), angleAxis(200, axis::up), 1e-4f);
    expectNear(follower().position(), engine->find("Follower")->transform.position());
}

TEST_F(MarkerAnchorTest, WithItsOwnTransformAsAnchorNothingMoves) {
    // A value stored with the scene is replaced before the first frame.
    writeScene("s", R"([{"id": "f", "name": "Follower", "transform": {"position": [0, 1, 2], "euler": [10, 20, 30]},
                         "components": [{"type": "MarkerAnchor", "fields": {"anchor": {"object": "a"}}}]},
                        {"id": "a", "name": "Anchor", "transform": {"position": [9, 9, 9]}}])");
    start();
    ASSERT_TRUE(engine->scenes.load("s"));
    frames(10);
    expectNear(follower().position(), {0, 1, 2});
    expectSameTurn(follower().rotation(), fromEuler({10, 20, 30}));
}

TEST_F(MarkerAnchorTest, WithoutAnchorItSaysSoOnceAndLeavesItsObject) {
    follow();
    engine->destroy(*engine->find("Anchor"));
    frames(1);  // destroyed at the end of this frame
    const Vec3 last = follower().position();
    frames(3);
    EXPECT_EQ(engine->log.errors(), std::vector<std::string>{"MarkerAnchor has no anchor"});
    GameObject* object = engine->find("Follower");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getComponent<MarkerAnchor>(), nullptr);
    EXPECT_EQ(object->transform.position(), last);
}

}  // namespace
}  // namespace bookar::test_support
