#pragma once
// Images in memory (8-bit RGBA rows, top row first) and PNG files.
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/field_context.h"
#include "platform/base/fields.h"

namespace bookar {

class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Image {
    std::string name;  // the resource's file name without extension
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

// The largest picture any loader decodes: 16384 pixels on a side and
// 64 Mi pixels in all (256 MiB as RGBA).
constexpr uint32_t maxImageSide = 16384;
constexpr uint64_t maxImagePixels = uint64_t{1} << 26;

// Why a picture whose header claims `width` x `height` pixels is refused
// before its pixels are allocated: more than the limits, or more than its
// `encodedSize` bytes can hold when the format needs at least `leastBytes`
// for that size. "" when it may be decoded.
std::string claimedSizeProblem(uint64_t width, uint64_t height, uintmax_t encodedSize, uintmax_t leastBytes);

// PNG data decoded to 8-bit RGBA rows, top row first. The size its header
// claims is checked against the limits above, and against what the file's
// bytes can hold, before the pixels are allocated. Both throw ImageError
// saying what is wrong, without naming the file: the caller does.
struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};
DecodedPng decodePng(const std::filesystem::path& file);
DecodedPng decodePng(std::span<const uint8_t> bytes);

// Both throw ImageError naming the file and what is wrong.
Image readPng(const std::filesystem::path& file);
void writePng(const Image& image, const std::filesystem::path& file);
// The image as the bytes of a PNG file; throws ImageError naming `file`, the
// place the picture is for.
std::vector<uint8_t> encodePng(const Image& image, const std::filesystem::path& file);
// Width and height from the PNG's header, without decoding the pixels.
std::pair<int, int> pngSize(const std::filesystem::path& file);

// An image field names a PNG resource; it is read when the scene loads.
template <>
struct FieldCodec<Image> {
    static void read(Image& out, const Json& value, FieldContext& context) {
        std::filesystem::path file = fields_detail::resourceFile(value, context, "the resource path of a PNG image");
        try {
            out = readPng(file);
        } catch (const ImageError& e) {
            throw FieldError(e.what());
        }
    }
    // Written as the image's name.
    static void write(const Image& value, Json& out) { fields_detail::write(value.name, out); }
};

}  // namespace bookar
