/*
 * Reads and writes PNG files through libpng's simplified API. Both decodePng overloads read the
 * header first, then finishRead checks the claimed size before it allocates and decodes the
 * pixels; readPng adds the image's name and puts the file into the error. In the other direction
 * encodePng builds the whole file in memory and writePng stores it. Failures come out as
 * ImageError.
 */
#include "platform/services/image.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace bookar {

namespace {

// A simplified-API reader released with its owner.
struct PngReader {
    png_image image;
    PngReader() {
        // libpng wants the structure zeroed and its version set before a read begins.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~PngReader() { png_image_free(&image); }
    // A copy would share libpng's internal state, and both destructors would free it.
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
};

// Deflate packs at most 1032 bytes into one, so a picture of `width` x
// `height` needs at least this many bytes of file even at one bit a pixel.
uintmax_t leastPngSize(uint64_t width, uint64_t height) { return height * ((width + 7) / 8) / 1032; }

// Decodes the picture whose header `reader` has read from `encodedSize` bytes.
DecodedPng finishRead(PngReader& reader, uintmax_t encodedSize) {
    const uint64_t width = reader.image.width, height = reader.image.height;
    // A 100-byte file that claims 1000 x 1000 is refused: 1000 rows of 125 bytes, divided by 1032,
    // need at least 121.
    if (std::string problem = claimedSizeProblem(width, height, encodedSize, leastPngSize(width, height));
        !problem.empty())
        throw ImageError(problem);
    // Set after the header is read, which fills in the file's own format; libpng then converts
    // palette, grey or 16-bit pictures to 8-bit RGBA.
    reader.image.format = PNG_FORMAT_RGBA;
    DecodedPng result;
    result.width = static_cast<int>(width);
    result.height = static_cast<int>(height);
    result.rgba.resize(static_cast<size_t>(width * height * 4));
    // A row stride of 0 means tightly packed rows, which is what the buffer's size allows for.
    if (!png_image_finish_read(&reader.image, nullptr, result.rgba.data(), 0, nullptr))
        throw ImageError(reader.image.message);
    return result;
}

}  // namespace

std::string claimedSizeProblem(uint64_t width, uint64_t height, uintmax_t encodedSize, uintmax_t leastBytes) {
    const std::string claimed = "it claims " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    // The sides are checked first, so the product below is at most 2^28 and cannot overflow. 16384
    // x 4096 is exactly the pixel limit and passes; one more row does not.
    if (width > maxImageSide || height > maxImageSide)
        return claimed + ", more than " + std::to_string(maxImageSide) + " on a side";
    if (width * height > maxImagePixels) return claimed + ", more than " + std::to_string(maxImagePixels) + " in all";
    if (encodedSize < leastBytes) return claimed + ", more than its " + std::to_string(encodedSize) + " bytes can hold";
    return "";
}

DecodedPng decodePng(const std::filesystem::path& file) {
    PngReader reader;
    if (!png_image_begin_read_from_file(&reader.image, file.c_str())) throw ImageError(reader.image.message);
    std::error_code error;
    // The error code form is used so that a failure here becomes an ImageError like the others.
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error) throw ImageError(error.message());
    return finishRead(reader, size);
}

DecodedPng decodePng(std::span<const uint8_t> bytes) {
    PngReader reader;
    if (!png_image_begin_read_from_memory(&reader.image, bytes.data(), bytes.size()))
        throw ImageError(reader.image.message);
    // The pixels are still read from `bytes` here, so the data must stay in place until this
    // returns.
    return finishRead(reader, bytes.size());
}

Image readPng(const std::filesystem::path& file) {
    try {
        DecodedPng decoded = decodePng(file);
        return {file.stem().string(), decoded.width, decoded.height, std::move(decoded.rgba)};
    } catch (const ImageError& e) {
        throw ImageError(file.string() + ": not a readable PNG image (" + e.what() + ")");
    }
}

std::vector<uint8_t> encodePng(const Image& image, const std::filesystem::path& file) {
    // libpng takes the buffer's length on trust, so a wrong size would make it read past the end:
    // 2 x 2 pixels need exactly 16 bytes. `file` serves the messages only; nothing is written to
    // it.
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
        bytes.resize(size);
    }
    // The message lives in `png`, so it is copied before the structure is freed.
    std::string problem = written ? "" : png.message;
    png_image_free(&png);
    if (!written) throw ImageError(file.string() + ": cannot be written (" + problem + ")");
    return bytes;
}

void writePng(const Image& image, const std::filesystem::path& file) {
    // Encoding comes before the file is opened, so a picture that cannot be encoded leaves an
    // existing file untouched.
    const std::vector<uint8_t> bytes = encodePng(image, file);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last buffered bytes, so a write that fails that late still shows in the
    // check below.
    out.close();
    if (!out) throw ImageError(file.string() + ": cannot be written (" + std::strerror(errno) + ")");
}

// Gives the size as the header claims it; the limits of claimedSizeProblem are not applied here.
std::pair<int, int> pngSize(const std::filesystem::path& file) {
    PngReader reader;
    if (!png_image_begin_read_from_file(&reader.image, file.c_str()))
        throw ImageError(file.string() + ": not a readable PNG image (" + reader.image.message + ")");
    return {static_cast<int>(reader.image.width), static_cast<int>(reader.image.height)};
}

}  // namespace bookar
