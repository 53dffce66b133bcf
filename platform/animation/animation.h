#pragma once
// Named animation clips on an object, each with a playback state. The
// default clip plays from the moment the component is enabled when
// `playAutomatically` is set; playing states advance in the animation phase.
#include <string>
#include <vector>

#include "platform/core/advancing.h"
#include "platform/core/component.h"

namespace bookar {

struct AnimationClip {
    std::string name;
    float length = 1;   // seconds
    bool loop = false;  // a clip that does not loop stops at its end
    static void describe(RecordBuilder<AnimationClip>& record);
};

struct AnimationState {
    std::string name;
    float length = 1;
    bool loop = false;
    float time = 0;  // playback position in seconds
    float speed = 1;
    bool playing = false;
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
    void stop();
    bool isPlaying() const;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void advance(float seconds);

private:
    std::vector<AnimationState> states_;
};

// Advances every enabled animation once per frame.
// The playing animations.
using AnimationSystem = Advancing<Animation>;

}  // namespace bookar
