/*
 * Builds a 512 by 512 RGBA wood picture in memory from hashed lattice values, with no image file
 * involved. The hash feeds a smooth noise, which bends sine stripes and adds fine streaks, and the
 * result brightens or darkens one base colour. Nothing random goes in, so the picture is
 * repeatable.
 */
#include "platform/render/table_texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace bookar {

namespace {

constexpr int side = 512;
constexpr float base[3] = {117, 97, 77};

// A repeatable value in 0..1 for each lattice point.
float lattice(int x, int y) {
    // Unsigned arithmetic wraps on overflow, which keeps the hash defined for any lattice point,
    // negative ones included.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Smooth noise between the lattice points.
float noise(float x, float y) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // This curve is flat at both ends, so no crease shows where lattice cells meet; 0.25 becomes
    // 0.15625.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = lattice(x0, y0) + (lattice(x0 + 1, y0) - lattice(x0, y0)) * sx;
    const float bottom = lattice(x0, y0 + 1) + (lattice(x0 + 1, y0 + 1) - lattice(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

}  // namespace

TexturePtr tableTexture() {
    static const TexturePtr made = [] {
        auto texture = std::make_shared<Texture>();
        texture->path = "(table)";
        texture->width = texture->height = side;
        texture->pixels.resize(static_cast<size_t>(side) * side * 4);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const float u = static_cast<float>(x) / side, v = static_cast<float>(y) / side;
                // Long grain lines across the board, bent by a slow wobble.
                const float wobble = 3.0f * noise(u * 2, v * 3) + 0.6f * noise(u * 6, v * 10);
                const float ring = 0.5f + 0.5f * std::sin(2 * std::numbers::pi_v<float> * (v * 7 + wobble));
                const float fibre = noise(u * 240, v * 6) - 0.5f;
                // The ring moves the shade by at most 0.06 and the fibre by at most 0.04, so it
                // stays within about 0.90 to 1.10, and the base value 117 within about 105 to 129.
                const float shade = 1 + 0.12f * (ring - 0.5f) + 0.08f * fibre;
                uint8_t* out = &texture->pixels[(static_cast<size_t>(y) * side + static_cast<size_t>(x)) * 4];
                for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(std::clamp(base[c] * shade, 0.0f, 255.0f));
                out[3] = 255;
            }
        return TexturePtr(texture);
    }();
    return made;
}

}  // namespace bookar
