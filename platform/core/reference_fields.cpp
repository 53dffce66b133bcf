/*
 * Turns JSON references into pointers and back. Reading resolves the object id through the
 * FieldContext and, for a component, then searches that object's components; writing gives the
 * object's path, plus the type name for a component. Faults in the JSON are thrown as FieldError,
 * to which the caller can add the place.
 */
#include "platform/core/reference_fields.h"

#include <nlohmann/json.hpp>

#include "platform/base/field_context.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar::fields_detail {

// `componentName` is null when the field takes only an object; a "component" key then counts as
// unknown.
GameObject* objectReference(const Json& value, FieldContext& context, std::string* componentName) {
    if (value.is_null()) return nullptr;
    if (!value.is_object() || !value.contains("object") || !value["object"].is_string())
        throw FieldError("expected null or a reference {\"object\": \"ID\"}");
    for (const auto& [key, part] : value.items()) {
        if (key == "component" && componentName) {
            if (!part.is_string()) throw FieldError("\"component\" must name a component type");
            *componentName = part.get<std::string>();
        } else if (key != "object") {
            throw FieldError("unknown key \"" + key + "\" in a reference");
        }
    }
    return &context.object(value["object"].get<std::string>());
}

// Returns the first component, in the object's order, that passes both tests: the type name, if
// one is given, and the field's C++ type through `matches`. A null reference gives null, but an
// object without a fitting component is an error.
Component* componentReference(const Json& value, FieldContext& context,
                              const std::function<bool(Component&)>& matches) {
    std::string typeName;
    GameObject* object = objectReference(value, context, &typeName);
    if (!object) return nullptr;
    for (const auto& component : object->components()) {
        if (!typeName.empty() && component->type().name != typeName) continue;
        if (matches(*component)) return component.get();
    }
    throw FieldError("object \"" + value["object"].get<std::string>() + "\" has no " +
                     (typeName.empty() ? std::string("component of the field's type")
                                       : "component " + typeName + " of the field's type"));
}

void writeReference(const GameObject* object, const Component* component, Json& out) {
    // A component brings its own object, so callers that have one pass null for `object`.
    if (component) object = &component->gameObject();
    if (!object) {
        out = nullptr;
        return;
    }
    out = {{"object", object->path()}};
    if (component) out["component"] = component->type().name;
}

}  // namespace bookar::fields_detail

namespace bookar {

void FieldCodec<Ref<GameObject>>::write(const Ref<GameObject>& value, Json& out) {
    fields_detail::writeReference(value.get(), nullptr, out);
}

void FieldCodec<Ref<GameObject>>::read(Ref<GameObject>& out, const Json& value, FieldContext& context) {
    out = Ref<GameObject>(fields_detail::objectReference(value, context, nullptr));
}

void FieldCodec<Ref<GameObject>>::copy(Ref<GameObject>& to, const Ref<GameObject>& from, const CopyMap& map) {
    to = Ref<GameObject>(map.object(from.get()));
}

}  // namespace bookar
