#pragma once
// A position tween of the UI toolkit: slides its object's local position
// between `from` (factor 0) and `to` (factor 1).
//
// Each time it begins to play it first waits `delay` seconds, then moves at
// one whole trip per `duration` seconds from wherever it is. Playing
// forwards heads for `to`, backwards for `from`; playing enables the tween.
// Enabling it without playing runs on in the direction it last played,
// after a fresh delay. On arriving it disables itself.
#include <vector>

#include "platform/base/advancing.h"
#include "platform/base/math.h"
#include "platform/core/component.h"

namespace bookar {

class TweenPosition : public Component {
public:
    static void describe(TypeBuilder<TweenPosition>& type);

    Vec3 from{0, 0, 0};
    Vec3 to{0, 0, 0};
    float duration = 1;  // seconds for the whole way
    float delay = 0;     // seconds waited each time it begins to play

    void playForward() { play(true); }
    void playReverse() { play(false); }

    float factor() const { return factor_; }
    bool headsForward() const { return forward_; }
    // Enabled and still waiting out its delay.
    bool waiting() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    // The UI phase of the frame moves it on.
    void advance(float seconds);

private:
    void play(bool forwards);
    void begin();
    float factor_ = 0;
    bool forward_ = true;
    float startFactor_ = 0;
    double elapsed_ = 0;  // since it began to play
};

// The running tweens.
using Tweens = Advancing<TweenPosition>;

}  // namespace bookar
