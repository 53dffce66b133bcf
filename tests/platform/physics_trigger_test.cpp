// Trigger volumes: what overlaps them is reported once on entering and on
// every step it stays, to both objects, when one of the two has a body.
#include "physics_fixture.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"

namespace bookar::test_support {
namespace {

// Writes "OBJECT enter OTHER" and "OBJECT stay OTHER" for each call it gets.
class TriggerRecorder : public Component {
public:
    static void describe(TypeBuilder<TriggerRecorder>& type) { type.name("TriggerRecorder"); }
    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerStay(Collider& other) override { note("stay", other); }
    void note(const char* what, Collider& other) {
        journal().push_back(gameObject().name + " " + what + " " + other.gameObject().name);
    }
};

void registerRecorder(Registry& registry) { registry.add<TriggerRecorder>(); }

class TriggerTest : public EngineTestWith<registerRecorder> {
protected:
    using Lines = std::vector<std::string>;
    // A trigger ball at the origin and a visitor three units to the side.
    void load(const std::string& visitorComponents, const std::string& gateComponents = "") {
        writeScene("gate", R"([{"name": "Gate", "components": [
                {"type": "SphereCollider", "fields": {"isTrigger": true}}, {"type": "TriggerRecorder"})" +
                               gateComponents + R"(]},
            {"name": "Visitor", "transform": {"position": [3, 0, 0]}, "components": [)" +
                               visitorComponents + R"(, {"type": "TriggerRecorder"}]}])");
        start();
        ASSERT_TRUE(engine->scenes.load("gate"));
        frames(1);
        journal().clear();
    }
    // Moves the visitor to x and runs one step.
    Lines stepAt(float x) {
        journal().clear();
        engine->find("Visitor")->transform.localPosition.x = x;
        frames(1);
        return journal();
    }
};

TEST_F(TriggerTest, AnOverlapEntersOnceStaysEveryStepAndEntersAgainAfterLeaving) {
    load(R"({"type": "Rigidbody", "fields": {"isKinematic": true}}, {"type": "BoxCollider"})");
    EXPECT_EQ(stepAt(2), Lines{}) << "not touching yet";
    EXPECT_EQ(stepAt(0.5f), (Lines{"Gate enter Visitor", "Visitor enter Gate", "Gate stay Visitor", "Visitor stay Gate"}));
    EXPECT_EQ(stepAt(0), (Lines{"Gate stay Visitor", "Visitor stay Gate"}));
    EXPECT_EQ(stepAt(0), (Lines{"Gate stay Visitor", "Visitor stay Gate"}));
    EXPECT_EQ(stepAt(3), Lines{});
    EXPECT_EQ(stepAt(0), (Lines{"Gate enter Visitor", "Visitor enter Gate", "Gate stay Visitor", "Visitor stay Gate"}));
}

TEST_F(TriggerTest, AFallingBodyIsReportedAndTheBodyMayBeOnTheTriggersSide) {
    load(R"({"type": "SphereCollider"})", R"(, {"type": "Rigidbody", "fields": {"isKinematic": true}})");
    EXPECT_EQ(stepAt(0.5f), (Lines{"Gate enter Visitor", "Visitor enter Gate", "Gate stay Visitor", "Visitor stay Gate"}));
}

TEST_F(TriggerTest, WithoutARigidBodyOnEitherSideNothingIsReported) {
    load(R"({"type": "BoxCollider"})");
    EXPECT_EQ(stepAt(0), Lines{});
    EXPECT_EQ(stepAt(0), Lines{});
}

TEST_F(TriggerTest, ADisabledTriggerReportsNothingAndTheCallsMayDestroyTheVisitor) {
    load(R"({"type": "Rigidbody", "fields": {"isKinematic": true}}, {"type": "BoxCollider"})");
    engine->find("Gate")->getComponent<Collider>()->setEnabled(false);
    EXPECT_EQ(stepAt(0), Lines{});
    engine->find("Gate")->getComponent<Collider>()->setEnabled(true);
    engine->destroy(*engine->find("Visitor"));
    frames(1);
    journal().clear();
    frames(2);
    EXPECT_EQ(journal(), Lines{});
}

}  // namespace
}  // namespace bookar::test_support
