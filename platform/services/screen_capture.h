#pragma once
// A capture of the screen: 8 bits each of red, green and blue, no alpha,
// as wide and high as the screen, top row first; and its PNG encoding.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace bookar {

struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width × height × 3 bytes
};

// The PNG file's bytes (an RGB image); throws ImageError naming `file`, the
// place the picture is for.
std::vector<uint8_t> encodeRgbPng(const ScreenImage& image, const std::filesystem::path& file);

}  // namespace bookar
