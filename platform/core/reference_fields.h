#pragma once
// Fields that reference an object of the scene or one of its components:
// read from {"object": "PATH"} (with "component": "TypeName" to pick one
// type), written back as the path, re-aimed by the copy map when their
// object is copied.
#include <functional>
#include <string>
#include <type_traits>

#include "platform/base/fields.h"
#include "platform/base/ref.h"

namespace bookar {

class Component;
class GameObject;

namespace fields_detail {
GameObject* objectReference(const Json& value, FieldContext& context, std::string* componentName);
Component* componentReference(const Json& value, FieldContext& context,
                              const std::function<bool(Component&)>& matches);
// A reference to an object, or to one of its components (null for none).
void writeReference(const GameObject* object, const Component* component, Json& out);
}  // namespace fields_detail

template <>
struct FieldCodec<Ref<GameObject>> {
    static void read(Ref<GameObject>& out, const Json& value, FieldContext& context);
    static void write(const Ref<GameObject>& value, Json& out);
    static void copy(Ref<GameObject>& to, const Ref<GameObject>& from, const CopyMap& map);
};

// A component reference: {"object": "id"} takes the first component of the
// field's type on that object; {"object": "id", "component": "TypeName"}
// takes the first one of that registered type.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void read(Ref<T>& out, const Json& value, FieldContext& context) {
        Component* found = fields_detail::componentReference(
            value, context, [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; });
        out = Ref<T>(found ? dynamic_cast<T*>(found) : nullptr);
    }
    static void write(const Ref<T>& value, Json& out) {
        const T* target = value.get();
        fields_detail::writeReference(nullptr, target, out);
    }
    static void copy(Ref<T>& to, const Ref<T>& from, const CopyMap& map) {
        Component* copied = map.component(from.get());
        to = Ref<T>(copied ? dynamic_cast<T*>(copied) : nullptr);
    }
};

}  // namespace bookar
