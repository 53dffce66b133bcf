/*
 * Counts trigger entries by the object named exactly "Earth"; other colliders leave the count and
 * label alone.
 */
#include "solar/TestTrigger.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"

namespace bookar {

void TestTrigger::describe(TypeBuilder<TestTrigger>& type) {
    type.name("TestTrigger").field("day", &TestTrigger::day).field("counter", &TestTrigger::counter);
}

void TestTrigger::onTriggerEnter(Collider& other) {
    if (other.gameObject().name != "Earth") return;
    // Raised first, so the label and the log both show the new count.
    ++day;
    counter->text = std::to_string(day);
    engine().log.info("Passed Through" + std::to_string(day));
}

}  // namespace bookar
