/*
 * Encodes a screen capture as PNG in memory and writes no file; the path serves only the error
 * messages. libpng runs twice over the same pixels, first to learn the size and then to fill a
 * buffer of that size.
 */
#include "platform/services/screen_capture.h"

#include <png.h>

#include "platform/services/image.h"

namespace bookar {

std::vector<uint8_t> encodeRgbPng(const ScreenImage& image, const std::filesystem::path& file) {
    // libpng gets a bare pointer and trusts the dimensions, so a short buffer would be read past
    // its end. A 2 by 2 capture must hold exactly 12 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3)
        throw ImageError("cannot encode " + file.string() + " (the capture is empty or incomplete)");
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no output buffer, this call only stores the needed byte count in size.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgb.data(), 0, nullptr))
        throw ImageError("cannot encode " + file.string() + " (" + png.message + ")");
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgb.data(), 0, nullptr))
        throw ImageError("cannot encode " + file.string() + " (" + png.message + ")");
    bytes.resize(size);
    return bytes;
}

}  // namespace bookar
