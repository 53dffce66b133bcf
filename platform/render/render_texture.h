#pragma once
// A render texture: an off-screen image that a camera draws into and that
// materials and UI widgets can show. Its pixels live on the GPU only; the
// renderer makes them when the texture is first drawn into or shown, and
// frees them when it is released (a later use makes them again) or dropped.
#include <cstdint>
#include <memory>

#include "platform/render/texture.h"

namespace bookar {

enum class RenderTextureFormat { ARGB32 };

struct RenderTexture : Texture {
    RenderTexture(int width, int height, int depthBits, RenderTextureFormat format = RenderTextureFormat::ARGB32);

    int depthBits;  // 0, 16 or 24
    RenderTextureFormat format;
    // Frees the image memory; counted, so the renderer sees each release.
    void release() { ++releases; }
    uint64_t releases = 0;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace bookar
