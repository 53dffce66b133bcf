#pragma once
// The optional argument of a handler called by name (Engine::sendMessage,
// the handlers of UI events).
#include <cstdint>
#include <string>
#include <variant>

namespace bookar {

class GameObject;

using MessageArgument = std::variant<std::monostate, bool, int32_t, float, std::string, GameObject*>;

}  // namespace bookar
