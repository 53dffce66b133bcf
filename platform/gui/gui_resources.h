#pragma once
// Resources picked by folder: interface pictures, atlases, fonts and styles
// ship once per density ("100percent/", "200percent/") or screen size
// ("GUI/SD/", "GUI/HD/"), under the name of the one a scene names.
#include <string>
#include <string_view>

#include "platform/render/texture.h"

namespace bookar {

class ContentIndex;

// The name of a resource path: its last part without extension
// ("Textures/GUI/spinner.png" gives "spinner").
std::string resourceName(std::string_view path);
// The texture at a resource path, or nullptr when there is none or it is no
// readable image.
TexturePtr findTexture(const ContentIndex& content, std::string_view path);

}  // namespace bookar
