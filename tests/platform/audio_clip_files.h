#pragma once
// Sound files for audio tests, written with the same library that reads them.
#include <sndfile.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace bookar::test_support {

// A 32-bit float WAV file of interleaved samples.
inline void writeSoundFile(const std::filesystem::path& file, int sampleRate, int channels,
                           const std::vector<float>& samples) {
    std::filesystem::create_directories(file.parent_path());
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sound) throw std::runtime_error(sf_strerror(nullptr));
    sf_writef_float(sound, samples.data(), static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels)));
    sf_close(sound);
}

}  // namespace bookar::test_support
