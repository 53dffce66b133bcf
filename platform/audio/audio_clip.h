#pragma once
// Audio clips: sound files read from resources (WAV, through libsndfile),
// decoded to 32-bit float samples. A clip field in a scene names the
// resource by its path, e.g. "clip": "Sounds/Probe/click"; the file is read
// when the scene loads.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/fields.h"

namespace bookar {

class ContentIndex;

class AudioClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AudioClip {
    std::string path;  // the resource path it was loaded by
    int sampleRate = 0;
    int channels = 0;            // 1 or 2; a file with more keeps its first two
    std::vector<float> samples;  // frames × channels, interleaved
    size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
    double seconds() const { return sampleRate ? static_cast<double>(frames()) / sampleRate : 0; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Decodes a sound file; throws AudioClipError naming the resource path.
AudioClipPtr readAudioClip(const std::filesystem::path& file, std::string path);
// The clip at a resource path of the content folders; throws AudioClipError
// when there is none or it is not a readable sound file.
AudioClipPtr loadAudioClip(const ContentIndex& content, std::string_view path);

// A clip field: a resource path, or null for none.
template <>
struct FieldCodec<AudioClipPtr> {
    static void read(AudioClipPtr& out, const Json& value, FieldContext& context);
    static void write(const AudioClipPtr& value, Json& out);
};

}  // namespace bookar
