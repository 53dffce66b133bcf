/*
 * Maps booleans to stored integers and back. The default applies only to a missing key: a stored 0
 * or 2 reads as false even when the default is true.
 */
#include "shell/StoredBool.h"

#include "platform/services/settings.h"

namespace bookar {

void StoredBool::SetBool(Settings& settings, std::string_view name, bool booleanValue) {
    settings.setInt(name, booleanValue ? 1 : 0);
}

bool StoredBool::GetBool(const Settings& settings, std::string_view name) { return settings.getInt(name) == 1; }

bool StoredBool::GetBool(const Settings& settings, std::string_view name, bool defaultValue) {
    return settings.hasKey(name) ? settings.getInt(name) == 1 : defaultValue;
}

}  // namespace bookar
