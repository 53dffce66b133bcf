#pragma once
// Named animation clips on an object, each with a playback state. The
// default clip plays from the moment the component is enabled when
// `playAutomatically` is set; playing states advance in the animation phase.
//
// Each state has a weight. `play` gives one clip the whole weight at once;
// `crossFade` moves the weights over a time: the named clip's up to 1, every
// other one's down to 0 (a clip that fades out to 0 stops). The clips'
// curves move the transforms by their weighted mean; while the weights add
// up to less than 1 the rest is the pose the transforms had when the fade
// began, so a fade from rest glides instead of jumping.
#include <string>
#include <vector>

#include "platform/animation/animation_curve.h"
#include "platform/base/advancing.h"
#include "platform/base/rotation.h"
#include "platform/core/component.h"

namespace bookar {

struct AnimationClip {
    std::string name;
    float length = 1;   // seconds
    bool loop = false;  // a clip that does not loop stops at its end
    std::vector<AnimationCurve> curves;
    static void describe(RecordBuilder<AnimationClip>& record);
};

struct AnimationState {
    std::string name;
    float length = 1;
    bool loop = false;
    float time = 0;  // playback position in seconds
    float speed = 1;
    bool playing = false;
    float weight = 0;
    float targetWeight = 0;  // where a fade takes the weight
    float fadeSpeed = 0;     // weight per second while fading
    bool fading() const { return weight != targetWeight; }
};

class Animation : public Component {
public:
    static void describe(TypeBuilder<Animation>& type);

    std::string clip;  // the default clip's name
    std::vector<AnimationClip> clips;
    bool playAutomatically = true;

    // The state of the clip with that name; nullptr when there is none.
    AnimationState* state(std::string_view clipName);
    // Plays the default clip from its start.
    bool play() { return play(clip); }
    bool play(std::string_view clipName);
    // Fades the named clip in over `fadeLength` seconds and the others out;
    // a clip not playing starts from its start. False when there is no such
    // clip.
    bool crossFade(std::string_view clipName, float fadeLength);
    void stop();
    bool isPlaying() const;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void advance(float seconds);

private:
    // One animated property of one object, shared by the curves of every
    // clip that move it.
    struct Binding {
        Ref<GameObject> target;
        AnimatedProperty property;
        Vec3 from{0, 0, 0};       // position or scale when the fade began
        Quat fromRotation{1, 0, 0, 0};
        Vec3 sum{0, 0, 0};        // this frame's weighted curve values
        float weight = 0;         // and their weights
    };
    void bind();
    void holdPose();
    void apply();

    std::vector<AnimationState> states_;
    std::vector<Binding> bindings_;
    std::vector<std::vector<size_t>> curveBindings_;  // by state, by curve: the binding, or none
    bool bound_ = false;
};

// The playing animations.
using AnimationSystem = Advancing<Animation>;

}  // namespace bookar
