#pragma once
// The audio system: once per frame it moves every playing source on by the
// frame's time, at 48,000 stereo frames a second with each source's pitch as
// its playback rate, and, when an output is set, mixes what they play in
// that time and hands it over (the host writes it to a WAV file). Without an
// output nothing is mixed: sources still advance and end, at the cost of a
// few sums each.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/base/system.h"
#include "platform/base/time.h"

namespace bookar {

class AudioSource;

class AudioMixer : public System {
public:
    static constexpr int sampleRate = 48000;
    static constexpr int channels = 2;
    // Receives each frame's sound: interleaved left and right samples in -1 … 1.
    using Output = std::function<void(std::span<const float>)>;

    explicit AudioMixer(const Time& time) : time_(time) {}
    void run(Phase) override;
    void setOutput(Output output) { output_ = std::move(output); }
    size_t playingCount() const { return playing_.size(); }

    // Kept by the sources themselves.
    void add(AudioSource& source);
    void remove(AudioSource& source);

private:
    // Mixes `frames` output frames of the source into the buffer (when there
    // is an output) and moves it on; false when its clip has ended.
    bool play(AudioSource& source, size_t frames, bool mixing);

    const Time& time_;
    Output output_;
    std::vector<AudioSource*> playing_;
    std::vector<float> buffer_;  // grows to the longest frame, then stays
    double seconds_ = 0;         // time the mixer has advanced through
    int64_t framesDone_ = 0;     // output frames that time stands for
};

}  // namespace bookar
