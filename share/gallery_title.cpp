/*
 * Formats the time into a fixed buffer and appends it to the prefix; year 2021 is written as 21.
 */
#include "share/gallery_title.h"

#include <cstdio>

namespace bookar {

std::string galleryTitle(std::string_view prefix, const LocalDateTime& when) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "_%02d-%02d-%02d_%02d.%02d.%d.png", when.day, when.month, when.year % 100,
                  when.hour, when.minute, when.second);
    return std::string(prefix) + stamp;
}

}  // namespace bookar
