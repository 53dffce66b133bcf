#include "platform/ar/picture_file.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>

#include <opencv2/imgcodecs.hpp>

#include "platform/services/image.h"

namespace bookar {

namespace {

// What a picture's header claims, and the fewest bytes a file of that size
// can be encoded in.
struct Claim {
    uint64_t width = 0, height = 0;
    uintmax_t leastBytes = 0;
};

uint32_t bigEndian(const uint8_t* at, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | at[i];
    return value;
}

uint32_t littleEndian(const uint8_t* at) { return at[0] | at[1] << 8 | at[2] << 16 | uint32_t(at[3]) << 24; }

// PNG: the IHDR chunk's width and height; deflate packs at most 1032 bytes
// into one, even at one bit a pixel.
std::optional<Claim> pngClaim(const std::array<uint8_t, 32>& head, size_t got) {
    constexpr uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got < 24 || !std::equal(signature, signature + 8, head.begin())) return std::nullopt;
    Claim claim{bigEndian(&head[16], 4), bigEndian(&head[20], 4), 0};
    claim.leastBytes = claim.height * ((claim.width + 7) / 8) / 1032;
    return claim;
}

// BMP: the info header's width and height (a negative height is a picture
// stored top row first). Run-length coding may skip pixels altogether, so
// there is no least size.
std::optional<Claim> bmpClaim(const std::array<uint8_t, 32>& head, size_t got) {
    if (got < 26 || head[0] != 'B' || head[1] != 'M') return std::nullopt;
    const auto width = static_cast<int32_t>(littleEndian(&head[18]));
    const auto height = static_cast<int32_t>(littleEndian(&head[22]));
    return Claim{static_cast<uint64_t>(std::abs(int64_t{width})), static_cast<uint64_t>(std::abs(int64_t{height})), 0};
}

// JPEG: the frame header's size, found by walking the segments before the
// first scan. Huffman coding spends at least a bit on every 8 x 8 block;
// arithmetic coding has no such bound.
std::optional<Claim> jpegClaim(std::ifstream& in) {
    uint8_t start[2];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(start), 2) || start[0] != 0xff || start[1] != 0xd8) return std::nullopt;
    for (int segments = 0; segments < 256; ++segments) {
        uint8_t marker[2];
        if (!in.read(reinterpret_cast<char*>(marker), 2) || marker[0] != 0xff) return std::nullopt;
        while (marker[1] == 0xff)
            if (!in.read(reinterpret_cast<char*>(&marker[1]), 1)) return std::nullopt;
        const uint8_t type = marker[1];
        if (type == 0x01 || (type >= 0xd0 && type <= 0xd7)) continue;  // no length
        if (type == 0xda || type == 0xd9) return std::nullopt;         // a scan or the end before any frame
        uint8_t length[2];
        if (!in.read(reinterpret_cast<char*>(length), 2)) return std::nullopt;
        const uint32_t size = bigEndian(length, 2);
        if (size < 2) return std::nullopt;
        const bool frame = type >= 0xc0 && type <= 0xcf && type != 0xc4 && type != 0xc8 && type != 0xcc;
        if (frame) {
            uint8_t header[5];
            if (size < 7 || !in.read(reinterpret_cast<char*>(header), 5)) return std::nullopt;
            Claim claim{bigEndian(&header[3], 2), bigEndian(&header[1], 2), 0};
            const bool arithmetic = type >= 0xc9;
            if (!arithmetic) claim.leastBytes = (claim.width / 8) * (claim.height / 8) / 8;
            return claim;
        }
        in.seekg(size - 2, std::ios::cur);
    }
    return std::nullopt;
}

}  // namespace

cv::Mat readPicture(const std::filesystem::path& file, std::string& problem) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (error || !in) {
        problem = "it cannot be opened";
        return {};
    }
    std::array<uint8_t, 32> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    const auto got = static_cast<size_t>(in.gcount());
    in.clear();
    std::optional<Claim> claim = pngClaim(head, got);
    if (!claim) claim = bmpClaim(head, got);
    if (!claim) claim = jpegClaim(in);
    if (claim) {
        problem = claimedSizeProblem(claim->width, claim->height, size, claim->leastBytes);
        if (!problem.empty()) return {};
    }
    cv::Mat picture;
    try {
        picture = cv::imread(file.string(), cv::IMREAD_COLOR);
    } catch (const cv::Exception&) {
        picture.release();
    }
    if (picture.empty()) problem = "it is no picture OpenCV can read";
    return picture;
}

}  // namespace bookar
