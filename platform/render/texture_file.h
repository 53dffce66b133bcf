#pragma once
// Textures read from their files, for the loaders that found one.
#include <filesystem>
#include <string>

#include "platform/render/texture.h"

namespace bookar {

// Decodes a PNG file; throws TextureError naming the resource path.
TexturePtr readTexture(const std::filesystem::path& file, std::string path);

}  // namespace bookar
