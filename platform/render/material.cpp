/*
 * Lists a material's fields for the record codec and adds a codec for material pointers, in which
 * JSON null and a null pointer stand for each other.
 */
#include "platform/render/material.h"

#include <nlohmann/json.hpp>

namespace bookar {

void Material::describe(RecordBuilder<Material>& record) {
    record.field("name", &Material::name).field("color", &Material::color).field("mainTexture", &Material::mainTexture)
        .field("lit", &Material::lit)
        .field("transparent", &Material::transparent);
}

void FieldCodec<MaterialPtr>::read(MaterialPtr& out, const Json& value, FieldContext& context) {
    if (value.is_null()) {
        out = nullptr;
        return;
    }
    // The record is read into a new object, so `out` keeps its old material if a field throws.
    auto material = std::make_shared<Material>();
    FieldCodec<Material>::read(*material, value, context);
    out = std::move(material);
}

void FieldCodec<MaterialPtr>::write(const MaterialPtr& value, Json& out) {
    if (value)
        FieldCodec<Material>::write(*value, out);
    else
        out = nullptr;
}

}  // namespace bookar
