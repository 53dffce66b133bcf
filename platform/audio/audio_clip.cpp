/*
 * Turns a sound file into an AudioClip held whole in memory. Loading by resource path and reading
 * a scene's clip field both end in readAudioClip, which opens the file, checks its header, decodes
 * the samples to floats and keeps two channels at most. The clip keeps the file's own sample rate;
 * nothing is resampled here.
 */
#include "platform/audio/audio_clip.h"
#include "platform/base/field_context.h"

#include <algorithm>

#include <nlohmann/json.hpp>
#include <sndfile.h>

#include "platform/core/content.h"

namespace bookar {

namespace {

struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

}  // namespace

AudioClipPtr readAudioClip(const std::filesystem::path& file, std::string path) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SoundFileCloser> sound(sf_open(file.c_str(), SFM_READ, &info));
    // There is no handle to ask after a failed open, so libsndfile is passed null and gives the
    // error of that open.
    if (!sound)
        throw AudioClipError("audio clip \"" + path + "\" is not a readable sound file (" + sf_strerror(nullptr) + ")");
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0)
        throw AudioClipError("audio clip \"" + path + "\" has no channels or no sample rate");
    std::vector<float> all(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t read = sf_readf_float(sound.get(), all.data(), info.frames);
    // Without this check a cut-off file would load with a silent tail, the zeros that `all` was
    // filled with.
    if (read != info.frames) throw AudioClipError("audio clip \"" + path + "\" ends before its last sample");

    auto clip = std::make_shared<AudioClip>();
    // Moved only here because the error messages above still need the text.
    clip->path = std::move(path);
    clip->sampleRate = info.samplerate;
    clip->channels = std::min(info.channels, 2);
    if (clip->channels == info.channels) {
        clip->samples = std::move(all);
    } else {
        clip->samples.resize(static_cast<size_t>(info.frames) * 2);
        // With six channels, frame 2 starts at all[12]: values 12 and 13 go to places 4 and 5, and
        // the other four are dropped.
        for (size_t frame = 0; frame < static_cast<size_t>(info.frames); ++frame) {
            clip->samples[2 * frame] = all[frame * static_cast<size_t>(info.channels)];
            clip->samples[2 * frame + 1] = all[frame * static_cast<size_t>(info.channels) + 1];
        }
    }
    return clip;
}

AudioClipPtr loadAudioClip(const ContentIndex& content, std::string_view path) {
    std::optional<std::filesystem::path> file = content.resource(path);
    if (!file) throw AudioClipError("no audio clip \"" + std::string(path) + "\" in the content folders");
    return readAudioClip(*file, std::string(path));
}

void FieldCodec<AudioClipPtr>::read(AudioClipPtr& out, const Json& value, FieldContext& context) {
    fields_detail::readLoaded<AudioClipError>(out, value, context, "the resource path of an audio clip", readAudioClip);
}

void FieldCodec<AudioClipPtr>::write(const AudioClipPtr& value, Json& out) {
    if (value)
        out = value->path;
    else
        out = nullptr;
}

}  // namespace bookar
