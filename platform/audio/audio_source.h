#pragma once
// A sound player on an object. `play()` starts its clip from the start,
// `pause()` holds it where it is, `stop()` ends it; a clip that does not
// loop stops at its end. Playing sources advance, and are heard, in the
// audio mixer (audio_mixer.h); `pitch` is the playback rate (2 plays an
// octave higher in half the time).
#include <cstddef>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace bookar {

class AudioSource : public Component {
public:
    static void describe(TypeBuilder<AudioSource>& type);

    AudioClipPtr clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;  // plays as soon as it is enabled

    // From the clip's start, also when it was playing or paused. A source
    // without a clip, or not enabled on an active object, stays silent.
    void play();
    void pause();
    void stop();
    bool isPlaying() const { return playing_; }
    // Where the clip is, in seconds from its start.
    double time() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioMixer;
    void halt();
    double position_ = 0;  // in frames of the clip
    bool playing_ = false;
    static constexpr size_t notMixed = static_cast<size_t>(-1);
    size_t mixerPlace_ = notMixed;  // its place in the mixer's list while playing
};

}  // namespace bookar
