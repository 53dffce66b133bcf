/*
 * Mixes the playing sources into one stereo block per engine frame and passes it to output_. Each
 * source stores its index in playing_, which lets add and remove work without a search. The run
 * step turns elapsed time into a number of output frames, has play() add each source to the
 * buffer, then clamps the sum. With no output set, positions still advance, so clips end when they
 * would have.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"

namespace bookar {

void AudioMixer::add(AudioSource& source) {
    if (source.mixerPlace_ != AudioSource::notMixed) return;
    source.mixerPlace_ = playing_.size();
    playing_.push_back(&source);
}

void AudioMixer::remove(AudioSource& source) {
    const size_t place = source.mixerPlace_;
    if (place == AudioSource::notMixed) return;
    // The last entry fills the gap: removing B from A, B, C leaves A, C, with C's place now 1.
    playing_[place] = playing_.back();
    playing_[place]->mixerPlace_ = place;
    playing_.pop_back();
    // Must come last: when the source is itself the last entry, the lines above write its old
    // place back.
    source.mixerPlace_ = AudioSource::notMixed;
}

void AudioMixer::run(Phase) {
    // Counted from the total time, so frames of any length add up to exactly
    // 48,000 output frames a second.
    seconds_ += time_.frameDuration;
    // With frames of 1/90 s the totals due are 533, 1067 and 1600, so the blocks hold 533, 534 and
    // 533 frames.
    const int64_t due = std::llround(seconds_ * sampleRate);
    const size_t frames = static_cast<size_t>(std::max<int64_t>(due - framesDone_, 0));
    framesDone_ += static_cast<int64_t>(frames);
    const bool mixing = static_cast<bool>(output_);
    if (mixing) {
        // The buffer only grows, so it may be longer than this block; later steps use just the
        // first frames * channels samples.
        if (buffer_.size() < frames * channels) buffer_.resize(frames * channels);
        std::fill_n(buffer_.begin(), frames * channels, 0.0f);
    }
    // Backwards, so that a source that ends can take the last one's place.
    for (size_t i = playing_.size(); i-- > 0;) {
        AudioSource& source = *playing_[i];
        if (!play(source, frames, mixing)) {
            remove(source);
            source.playing_ = false;
            // An ended source is rewound, so its position is back at the clip's start.
            source.position_ = 0;
        }
    }
    if (!mixing) return;
    std::span<float> mixed(buffer_.data(), frames * channels);
    // Clamped after all sources are added, since a sum can exceed full scale when no single source
    // does.
    for (float& sample : mixed) sample = std::clamp(sample, -1.0f, 1.0f);
    output_(mixed);
}

bool AudioMixer::play(AudioSource& source, size_t frames, bool mixing) {
    const AudioClip& clip = *source.clip;
    const double length = static_cast<double>(clip.frames());
    // Clip frames per output frame: a 24,000 Hz clip at pitch 2 gives 1, at pitch 1 it gives 0.5.
    // A negative pitch counts as 0 and holds the position.
    const double step = std::max(source.pitch, 0.0f) * clip.sampleRate / sampleRate;
    double position = source.position_;
    if (!mixing) {
        position += step * static_cast<double>(frames);
        if (position >= length) {
            if (!source.loop) return false;
            // Keeps the overshoot: position 103.5 in a clip of 100 frames becomes 3.5.
            position = std::fmod(position, length);
        }
        source.position_ = position;
        return true;
    }
    const size_t last = clip.frames() - 1;
    const bool stereo = clip.channels == 2;
    const float* samples = clip.samples.data();
    float* out = buffer_.data();
    for (size_t frame = 0; frame < frames; ++frame) {
        if (position >= length) {
            // What was mixed before the end stays in the buffer; the caller resets the position.
            if (!source.loop) return false;
            position = std::fmod(position, length);
        }
        // Linear between the two clip frames around the position; past the
        // last one a looping clip goes on with its first.
        const size_t at = static_cast<size_t>(position);
        const size_t next = at < last ? at + 1 : (source.loop ? 0 : last);
        // Position 2.25 gives 0.25: three quarters of frame 2 and one quarter of frame 3.
        const float t = static_cast<float>(position - static_cast<double>(at));
        float left, right;
        if (stereo) {
            left = samples[2 * at] + (samples[2 * next] - samples[2 * at]) * t;
            right = samples[2 * at + 1] + (samples[2 * next + 1] - samples[2 * at + 1]) * t;
        } else {
            left = right = samples[at] + (samples[next] - samples[at]) * t;
        }
        out[2 * frame] += left * source.volume;
        out[2 * frame + 1] += right * source.volume;
        position += step;
    }
    // Checked again after the block, so a clip that ends exactly with it stops in this run and a
    // stored position stays below the length.
    if (position >= length) {
        if (!source.loop) return false;
        position = std::fmod(position, length);
    }
    source.position_ = position;
    return true;
}

}  // namespace bookar
