/*
 * Looks up types and fields by name and reads message arguments by kind. A miss gives a null
 * pointer, and the caller decides whether that is an error.
 */
#include "platform/core/registry.h"

#include "platform/core/game_object.h"
#include "platform/core/message_argument.h"

namespace bookar {

template <registry_detail::MessageValue V>
const V* registry_detail::argumentAs(const MessageArgument& argument) {
    return std::get_if<V>(&argument);
}

// The template's body is visible only here, so each kind that MessageValue admits is instantiated
// by hand; a new kind without its line would fail to link.
template const bool* registry_detail::argumentAs(const MessageArgument&);
template const int32_t* registry_detail::argumentAs(const MessageArgument&);
template const float* registry_detail::argumentAs(const MessageArgument&);
template const std::string* registry_detail::argumentAs(const MessageArgument&);
template GameObject* const* registry_detail::argumentAs(const MessageArgument&);

const FieldOf<Component>* ComponentType::field(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const ComponentType* Registry::find(std::string_view typeName) const {
    auto found = byName_.find(typeName);
    return found == byName_.end() ? nullptr : found->second.get();
}

// The map is ordered by key, so the names come out sorted.
std::vector<std::string> Registry::names() const {
    std::vector<std::string> result;
    for (const auto& [name, type] : byName_) result.push_back(name);
    return result;
}

}  // namespace bookar
