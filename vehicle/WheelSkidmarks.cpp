/*
 * Compares the wheel's sideways slip with a threshold each physics step and drives both the marks
 * and the sound from the result. The index of the last section is the state that joins the steps:
 * it goes back into AddSkidMark while the slide lasts and is reset when it ends.
 */
#include "vehicle/WheelSkidmarks.h"

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"

namespace bookar {

void WheelSkidmarks::describe(TypeBuilder<WheelSkidmarks>& type) {
    type.name("WheelSkidmarks")
        .field("skidCaller", &WheelSkidmarks::skidCaller)
        .field("startSlipValue", &WheelSkidmarks::startSlipValue)
        .field("wheelSlipAmount", &WheelSkidmarks::wheelSlipAmount);
}

void WheelSkidmarks::onStart() {
    wheel_col_ = getComponent<WheelCollider>();
    skidmarks_ = engine().world.findObjectOfType<Skidmarks>();
    // The width belongs to the shared Skidmarks, so among wheels using the same one the last to
    // start sets it.
    if (skidmarks_) skidmarks_->markWidth = wheel_col_->radius * 0.66f;
    else engine().log.info("No skidmarks object found. Skidmarks will not be drawn");
}

void WheelSkidmarks::onFixedStep() {
    WheelHit hit;
    wheel_col_->getGroundHit(hit);
    wheelSlipAmount = std::abs(hit.sidewaysSlip);
    AudioSource* sound = getComponent<AudioSource>();
    if (wheelSlipAmount > startSlipValue) {
        engine().log.info("yes");
        // Without a Skidmarks object the sound still follows the slip.
        if (Skidmarks* marks = skidmarks_.get()) {
            const Vec3 velocity = Ref<Rigidbody>(skidCaller->getComponent<Rigidbody>())->velocity;
            // Places the mark ahead of the contact along the body's velocity: at speed 10 and a
            // delta time of 0.02 it lies 0.4 further on.
            const Vec3 at = hit.point + 2.0f * velocity * engine().time.deltaTime();
            lastSkidmark_ = marks->AddSkidMark(at, hit.normal, wheelSlipAmount / 25, lastSkidmark_);
        }
        if (sound) {
            // A slip of 10 gives a pitch of 1.3.
            sound->pitch = wheelSlipAmount * 0.05f + 0.8f;
            if (!sound->isPlaying()) sound->play();
        }
    } else {
        if (sound) sound->pause();
        // With no predecessor, the next slide starts a new trail instead of being joined to this
        // one.
        lastSkidmark_ = -1;
        engine().log.info("NOT");
    }
}

}  // namespace bookar
