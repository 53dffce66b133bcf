#pragma once
// Booleans in the stored settings, kept as integers: 1 for true, 0 for
// false. Only 1 reads as true, so a flag stored as 2 is not set.
#include <string_view>

namespace bookar {

class Settings;

struct StoredBool {
    static void SetBool(Settings& settings, std::string_view name, bool booleanValue);
    // False when the key is missing.
    static bool GetBool(const Settings& settings, std::string_view name);
    static bool GetBool(const Settings& settings, std::string_view name, bool defaultValue);
};

}  // namespace bookar
