/*
 * Counts entries in the trigger callback and leaves the label to the frame callback, which
 * rewrites it from `day` even when nothing changed.
 */
#include "solar/collisionCounter.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"

namespace bookar {

void collisionCounter::describe(TypeBuilder<collisionCounter>& type) {
    type.name("collisionCounter").field("counter", &collisionCounter::counter).field("day", &collisionCounter::day);
}

void collisionCounter::onFrame() { counter->text = std::to_string(day); }

void collisionCounter::onTriggerEnter(Collider& other) {
    // Exact name match; others are ignored.
    if (other.gameObject().name == "Earth_NEW") ++day;
}

}  // namespace bookar
