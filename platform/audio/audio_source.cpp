/*
 * Plays a clip by joining the mixer's list and falls silent by leaving it; `playing_` keeps a
 * source from joining twice.
 */
#include "platform/audio/audio_source.h"
#include "platform/core/registry.h"

#include "platform/audio/audio_mixer.h"
#include "platform/core/engine.h"

namespace bookar {

void AudioSource::describe(TypeBuilder<AudioSource>& type) {
    type.name("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake);
}

void AudioSource::play() {
    // Rewinds first, so a source already playing restarts without joining again.
    position_ = 0;
    if (!clip || clip->frames() == 0 || !isActiveAndEnabled()) return;
    if (!playing_) engine().system<AudioMixer>().add(*this);
    playing_ = true;
}

void AudioSource::pause() {
    if (playing_) engine().system<AudioMixer>().remove(*this);
    playing_ = false;
}

void AudioSource::stop() {
    pause();
    position_ = 0;
}

// Counted in clip frames, whatever the pitch: 22050 at 44100 a second is 0.5.
double AudioSource::time() const { return clip && clip->sampleRate ? position_ / clip->sampleRate : 0; }

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

// The mixer's list holds bare pointers, so a source must leave before it is gone.
void AudioSource::onDestroy() { stop(); }

}  // namespace bookar
