#include "platform/core/fields.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bookar::fields_detail {

float number(const Json& value) {
    if (!value.is_number()) throw FieldError("expected a number");
    double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
        throw FieldError("number out of the 32-bit float range");
    return static_cast<float>(number);
}

GameObject* objectReference(const Json& value, FieldContext& context, std::string* componentName) {
    if (value.is_null()) return nullptr;
    // The order of the tests matters: indexing a const Json with a missing key is undefined, so
    // contains() must come first.
    if (!value.is_object() || !value.contains("object") || !value["object"].is_string())
        throw FieldError("expected null or a reference {\"object\": \"ID\"}");
    for (const auto& [key, part] : value.items()) {
        // Without a componentName to fill, as for a Ref<GameObject>, a "component" key falls
        // through to the unknown key error.
        if (key == "component" && componentName) {
            if (!part.is_string()) throw FieldError("\"component\" must name a component type");
            *componentName = part.get<std::string>();
        } else if (key != "object") {
            throw FieldError("unknown key \"" + key + "\" in a reference");
        }
    }
    return &context.object(value["object"].get<std::string>());
}

Component* componentReference(const Json& value, FieldContext& context,
                              const std::function<bool(Component&)>& matches) {
    std::string typeName;
    GameObject* object = objectReference(value, context, &typeName);
    if (!object) return nullptr;
    for (const auto& component : object->components()) {
        // A given type name narrows the search but does not replace the matches() test, so a
        // component with the right name and the wrong C++ type is still passed over.
        if (!typeName.empty() && component->type().name != typeName) continue;
        if (matches(*component)) return component.get();
    }
    throw FieldError("object \"" + value["object"].get<std::string>() + "\" has no " +
                     (typeName.empty() ? std::string("component of the field's type")
                                       : "component " + typeName + " of the field's type"));
}

}  // namespace bookar::fields_detail

namespace bookar {
void FieldCodec<Ref<GameObject>>::read(Ref<GameObject>& out, const Json& value, FieldContext& context) {
    out = Ref<GameObject>(fields_detail::objectReference(value, context, nullptr));
}
}  // namespace bookar
