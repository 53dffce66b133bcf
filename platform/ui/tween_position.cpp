/*
 * Moves an object along a line by a factor from 0 to 1 that is worked out from the time since play
 * began. While enabled the tween is registered with the Tweens system; advance adds the time and
 * writes the position. Arriving disables it, which takes it off that system again.
 */
#include "platform/ui/tween_position.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"

namespace bookar {

namespace {
// Absorbs the rounding of a float delay against summed frame durations, so
// that a 0.3 s delay is over after 15 frames of 0.02 s.
constexpr double tolerance = 1e-6;
}  // namespace

void TweenPosition::describe(TypeBuilder<TweenPosition>& type) {
    type.name("TweenPosition")
        .field("from", &TweenPosition::from)
        .field("to", &TweenPosition::to)
        .field("duration", &TweenPosition::duration)
        .field("delay", &TweenPosition::delay);
}

// Uses the same tolerance as advance, so the two agree on the frame in which the delay is over.
bool TweenPosition::waiting() const { return isActiveAndEnabled() && elapsed_ + tolerance < delay; }

void TweenPosition::play(bool forwards) {
    forward_ = forwards;
    // Restarts the delay and the starting factor even when the tween is already enabled, without
    // relying on onEnable to run again. Running twice does no harm, as factor_ is unchanged in
    // between.
    begin();
    setEnabled(true);
}

void TweenPosition::begin() {
    elapsed_ = 0;
    startFactor_ = factor_;
}

void TweenPosition::onEnable() {
    begin();
    engine().system<Tweens>().add(*this);
}

void TweenPosition::onDisable() { engine().system<Tweens>().remove(*this); }

void TweenPosition::onDestroy() { engine().system<Tweens>().remove(*this); }

void TweenPosition::advance(float seconds) {
    elapsed_ += seconds;
    if (elapsed_ + tolerance < delay) return;
    // Within the tolerance elapsed_ may still be just under the delay, which would give a small
    // step backwards.
    double moving = std::max(0.0, elapsed_ - delay);
    // The trip is measured from the start of the move, not added up per frame. With delay 0.5,
    // duration 2, elapsed_ 1 and a start at 0.25, trip is 0.25: forwards reaches 0.5, backwards 0.
    // A duration of 0 or less arrives at once.
    float trip = duration > 0 ? static_cast<float>(moving / duration) : 1.0f;
    factor_ = forward_ ? std::min(1.0f, startFactor_ + trip) : std::max(0.0f, startFactor_ - trip);
    transform().localPosition = glm::mix(from, to, factor_);
    // The exact comparison works because min and max return the end value itself once the trip
    // reaches it.
    if (factor_ == (forward_ ? 1.0f : 0.0f)) setEnabled(false);
}

}  // namespace bookar
