#pragma once
// Writes the mixer's sound to a WAV file: 48 kHz, stereo, 16-bit.
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

namespace bookar {

class SoundFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SoundFileWriter {
public:
    // Throws SoundFileError when the file cannot be made.
    explicit SoundFileWriter(const std::filesystem::path& file);
    ~SoundFileWriter();
    SoundFileWriter(const SoundFileWriter&) = delete;
    SoundFileWriter& operator=(const SoundFileWriter&) = delete;

    // Interleaved left and right samples.
    void write(std::span<const float> samples);
    // Completes the file's header; throws SoundFileError when a write failed.
    void close();

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::string path_;
    bool failed_ = false;
};

}  // namespace bookar
