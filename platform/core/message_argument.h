#pragma once
// The optional argument of a handler called by name (Engine::sendMessage,
// the handlers of UI events): nothing, or one value of these kinds. A class
// rather than an alias, so that the engine and the registry can declare it.
#include <cstdint>
#include <string>
#include <variant>

namespace bookar {

class GameObject;

struct MessageArgument : std::variant<std::monostate, bool, int32_t, float, std::string, GameObject*> {
    using variant::variant;
};

}  // namespace bookar
