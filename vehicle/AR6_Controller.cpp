/*
 * Keeps the car still through creation and start, then flips the started flag; the flip from false
 * to true hands the body to physics.
 */
#include "vehicle/AR6_Controller.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/physics/rigidbody.h"

namespace bookar {

void AR6_Controller::describe(TypeBuilder<AR6_Controller>& type) {
    type.name("AR6_Controller")
        .field("carController", &AR6_Controller::carController)
        .field("isStarted", &AR6_Controller::isStarted)
        .handler("StartStop", &AR6_Controller::StartStop);
}

void AR6_Controller::onCreate() { carController->setEnabled(false); }

void AR6_Controller::onStart() {
    // Must come before StartStop, which may clear it again; in the other order the body would stay
    // frozen.
    Ref<Rigidbody>(getComponent<Rigidbody>())->isKinematic = true;
    carController->setEnabled(isStarted);
    StartStop();
}

void AR6_Controller::StartStop() {
    const bool wasStarted = isStarted;
    isStarted = !isStarted;
    if (!wasStarted) Ref<Rigidbody>(getComponent<Rigidbody>())->isKinematic = false;
}

}  // namespace bookar
