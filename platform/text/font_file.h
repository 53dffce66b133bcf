#pragma once
// Fonts read from their files, for the loaders that found one.
#include <filesystem>

#include "platform/text/font.h"

namespace bookar {

// The shared font of a file; throws FontError naming the file and what is
// wrong with it.
FontPtr sharedFont(const std::filesystem::path& file);

}  // namespace bookar
