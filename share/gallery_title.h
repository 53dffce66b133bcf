#pragma once
// The title a screenshot is saved to the gallery under:
// "{0}_{1:dd-MM-yy_HH.mm.s}.png", e.g. Ostrevan_07-03-21_14.05.9.png; the
// seconds are written without a leading zero.
#include <string>
#include <string_view>

#include "platform/services/local_time.h"

namespace bookar {

std::string galleryTitle(std::string_view prefix, const LocalDateTime& when);

}  // namespace bookar
