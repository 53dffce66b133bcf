/*
 * Animates the visual wheels and the sound in the frame step, and passes the stick values to the
 * car controller in the physics step.
 */
#include "vehicle/CarUserControl.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar {

void CarUserControl::describe(TypeBuilder<CarUserControl>& type) {
    type.name("CarUserControl")
        .field("left", &CarUserControl::left)
        .field("right", &CarUserControl::right)
        .field("leftWheel", &CarUserControl::leftWheel)
        .field("rightWheel", &CarUserControl::rightWheel)
        .field("speed", &CarUserControl::speed);
}

void CarUserControl::onCreate() { m_Car_ = getComponent<CarController>(); }

void CarUserControl::onFrame() {
    const float y = left->position.y;
    AudioSource* sound = getComponent<AudioSource>();
    if (y == 0) {
        if (sound) sound->stop();
        return;
    }
    // Only the sign of the stick matters, not how far it is pushed: at a speed of 360 a frame of
    // 0.02 s turns each wheel by 7.2 degrees.
    const float degrees = (y > 0 ? speed : -speed) * engine().time.deltaTime();
    leftWheel->transform.rotate(Vec3(degrees, 0, 0));
    rightWheel->transform.rotate(Vec3(degrees, 0, 0));
    if (sound) sound->play();
}

void CarUserControl::onFixedStep() {
    if (!m_Car_->enabled()) return;
    // Move uses the positive half of the stick as throttle and the negative half as brake, so the
    // same value can serve for both.
    m_Car_->Move(right->position.x, left->position.y, left->position.y, 0);
}

}  // namespace bookar
