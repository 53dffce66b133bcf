/*
 * Converts a layer mask between its 32 bits and the JSON list of layer numbers.
 */
#include "platform/base/layer_mask.h"

#include <nlohmann/json.hpp>

namespace bookar {

void FieldCodec<LayerMask>::read(LayerMask& out, const Json& value, FieldContext&) {
    if (!value.is_array()) throw FieldError("expected the list of layers (0 to 31)");
    uint32_t bits = 0;
    for (const Json& layer : value) {
        if (!layer.is_number_integer() || layer.get<int64_t>() < 0 || layer.get<int64_t>() > 31)
            throw FieldError("a layer must be a whole number from 0 to 31");
        bits |= 1u << layer.get<int>();
    }
    // Set only once every entry has passed, so a throw leaves the target unchanged; [8, 9, 10]
    // gives 0x700, an empty list 0.
    out.bits = bits;
}

void FieldCodec<LayerMask>::write(const LayerMask& value, Json& out) {
    out = Json::array();
    for (int layer = 0; layer < 32; ++layer)
        if (value.contains(layer)) out.push_back(layer);
}

}  // namespace bookar
