#pragma once
// A set of display layers (0..31), as cameras and lights filter on them. In a
// scene it is the list of its layers, e.g. "cullingMask": [8, 9, 10].
#include <cstdint>

#include "platform/base/fields.h"

namespace bookar {

struct LayerMask {
    uint32_t bits = 0xFFFFFFFFu;  // every layer
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
};

template <>
struct FieldCodec<LayerMask> {
    static void read(LayerMask& out, const Json& value, FieldContext& context);
    static void write(const LayerMask& value, Json& out);
};

}  // namespace bookar
