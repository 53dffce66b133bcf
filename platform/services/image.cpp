/*
 * Converts between PNG files and RGBA pixels in memory through libpng's simplified API. Reading
 * has two steps, header then pixels, with PngReader holding the state between them; pngSize stops
 * after the first. Writing encodes in memory before the target is opened, so an image that cannot
 * be encoded leaves an existing file untouched.
 */
#include "platform/services/image.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace bookar {

namespace {

struct PngReader {
    png_image image;
    explicit PngReader(const std::filesystem::path& file) {
        // libpng expects a zeroed structure with its version set before the first call.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, file.c_str()))
            throw ImageError(file.string() + ": not a readable PNG image (" + image.message + ")");
    }
    ~PngReader() { png_image_free(&image); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
};

}  // namespace

Image readPng(const std::filesystem::path& file) {
    PngReader reader(file);
    // Set before the size is computed, as PNG_IMAGE_SIZE depends on it: 2 by 3 pixels need 2 * 3 *
    // 4 = 24 bytes.
    reader.image.format = PNG_FORMAT_RGBA;
    Image result;
    result.name = file.stem().string();
    result.width = static_cast<int>(reader.image.width);
    result.height = static_cast<int>(reader.image.height);
    result.rgba.resize(PNG_IMAGE_SIZE(reader.image));
    // A row stride of 0 means rows packed without gaps.
    if (!png_image_finish_read(&reader.image, nullptr, result.rgba.data(), 0, nullptr))
        throw ImageError(file.string() + ": the PNG image cannot be decoded (" + reader.image.message + ")");
    return result;
}

std::vector<uint8_t> encodePng(const Image& image, const std::filesystem::path& file) {
    // Keeps libpng from reading past the pixels: 10 by 10 must come with exactly 400 bytes. The
    // sides are widened before multiplying, so the product does not overflow int.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        throw ImageError(file.string() + ": the image \"" + image.name + "\" has no pixels to write");
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // The first call measures, the second writes.
    png_alloc_size_t size = 0;
    std::vector<uint8_t> bytes;
    bool written = png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr);
    if (written) {
        bytes.resize(size);
        written = png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgba.data(), 0, nullptr);
        // Cuts the buffer to the size the second call reports.
        bytes.resize(size);
    }
    std::string problem = written ? "" : png.message;
    png_image_free(&png);
    if (!written) throw ImageError(file.string() + ": cannot be written (" + problem + ")");
    return bytes;
}

void writePng(const Image& image, const std::filesystem::path& file) {
    const std::vector<uint8_t> bytes = encodePng(image, file);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the check has to follow it to notice a failure
    // there.
    out.close();
    if (!out) throw ImageError(file.string() + ": cannot be written (" + std::strerror(errno) + ")");
}

std::pair<int, int> pngSize(const std::filesystem::path& file) {
    PngReader reader(file);
    return {static_cast<int>(reader.image.width), static_cast<int>(reader.image.height)};
}

}  // namespace bookar
