#pragma once
// Picture files whose header lies about their size: a real small picture
// with its header's width and height changed (a PNG's checksum mended), for
// tests of the loaders' size limits.
#include <cstdint>
#include <string>
#include <vector>

namespace bookar::test_support {

inline uint32_t pngCrc(const uint8_t* data, size_t size) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void putBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int size = 4) {
    for (int i = 0; i < size; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * (size - 1 - i)));
}

// A PNG file's bytes with its IHDR claiming `width` x `height`.
inline std::vector<uint8_t> pngClaiming(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
    // Signature (8), IHDR length and type (8), then width and height.
    putBigEndian(png, 16, width);
    putBigEndian(png, 20, height);
    putBigEndian(png, 29, pngCrc(png.data() + 12, 17));
    return png;
}

// A JPEG file's bytes with its frame header claiming `width` x `height`.
inline std::vector<uint8_t> jpegClaiming(std::vector<uint8_t> jpeg, uint16_t width, uint16_t height) {
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {
            putBigEndian(jpeg, i + 5, height, 2);
            putBigEndian(jpeg, i + 7, width, 2);
            break;
        }
    }
    return jpeg;
}

// A BMP file's bytes with its info header claiming `width` x `height`.
inline std::vector<uint8_t> bmpClaiming(std::vector<uint8_t> bmp, int32_t width, int32_t height) {
    for (int i = 0; i < 4; ++i) {
        bmp[18 + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (8 * i));
        bmp[22 + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (8 * i));
    }
    return bmp;
}

}  // namespace bookar::test_support
