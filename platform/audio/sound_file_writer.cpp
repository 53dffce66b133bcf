/*
 * Writes float samples through libsndfile to a 16-bit WAV file that the constructor opens. A short
 * write only sets failed_, and close() turns that into an exception. The destructor closes a file
 * still open but reports nothing, so a caller who needs to know of errors calls close() first.
 */
#include "platform/audio/sound_file_writer.h"

#include <sndfile.h>

#include "platform/audio/audio_mixer.h"

namespace bookar {

struct SoundFileWriter::Handle {
    SNDFILE* file = nullptr;
};

SoundFileWriter::SoundFileWriter(const std::filesystem::path& file)
    : handle_(std::make_unique<Handle>()), path_(file.string()) {
    SF_INFO info{};
    info.samplerate = AudioMixer::sampleRate;
    info.channels = AudioMixer::channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    handle_->file = sf_open(file.c_str(), SFM_WRITE, &info);
    // With no handle after a failed open, null asks libsndfile for its last general error.
    if (!handle_->file) throw SoundFileError("cannot write the sound to " + path_ + ": " + sf_strerror(nullptr));
}

SoundFileWriter::~SoundFileWriter() {
    if (handle_->file) sf_close(handle_->file);
}

void SoundFileWriter::write(std::span<const float> samples) {
    if (!handle_->file || samples.empty()) return;
    // A frame holds one sample per channel: 960 floats are 480 frames.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size() / AudioMixer::channels);
    if (sf_writef_float(handle_->file, samples.data(), frames) != frames) failed_ = true;
}

void SoundFileWriter::close() {
    if (!handle_->file) return;
    const int closed = sf_close(handle_->file);
    // Cleared before the throw, so that neither the destructor nor a second close() closes it
    // again.
    handle_->file = nullptr;
    if (failed_ || closed != 0) throw SoundFileError("cannot write the sound to " + path_);
}

}  // namespace bookar
