/*
 * Lists the five members that make up a material record, each under its own name.
 */
#include "platform/render/material.h"


namespace bookar {

void Material::describe(RecordBuilder<Material>& record) {
    record.field("name", &Material::name).field("color", &Material::color).field("mainTexture", &Material::mainTexture)
        .field("lit", &Material::lit)
        .field("transparent", &Material::transparent);
}

}  // namespace bookar
