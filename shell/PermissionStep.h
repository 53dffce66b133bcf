#pragma once
// A link of the scene chain that asks for one runtime permission: unless a
// stored flag says it was granted at the last check, it asks the system when
// the permission is not granted, waits one second, stores whether it is
// granted now (as 1 or 0 under both of its keys) and loads `nextScene`.
// The next scene loads whatever the answer.
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace bookar {

class PermissionStep : public Component {
public:
    std::string nextScene;

protected:
    void loadNextScene();
    // Reads the answer once the pause is over: an answer that comes later is
    // only seen at the next start.
    Routine ask(std::string_view permission, std::string_view allowKey, std::string_view grantedKey);
};

}  // namespace bookar
