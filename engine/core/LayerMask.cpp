/*
 * Builds layer masks from names or JSON, using the engine's current layer table for the names.
 * Single names and list entries in JSON go through the reader for Layer, which guarantees an index
 * from 0 to 31 and so a valid shift.
 */
#include "engine/core/LayerMask.h"

#include "engine/core/Fields.h"
#include "engine/core/Layer.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

namespace {
// Fetched anew on each call, since current() also loads the table when needed.
LayerTable& layers() {
    return LayerTable::current();
}
} // namespace

LayerMask LayerMask::getMask(std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (std::string_view n : names) {
        const int layer = layers().find(n);
        if (layer < 0)
            Log::warning("LayerMask: there is no layer named \"" + std::string(n) + "\"");
        else
            m.value |= 1u << layer;
    }
    return m;
}

int LayerMask::nameToLayer(std::string_view name) {
    return layers().find(name);
}

std::string LayerMask::layerToName(int layer) {
    return layers().name(layer);
}

void read(Fields& f, const json& j, LayerMask& v) {
    if (j.is_number_integer()) {
        const auto bits = j.get<int64_t>();
        // Accepts both the signed and the unsigned spelling of 32 bits: -1 and 4294967295 both
        // give all layers.
        if (bits < -2147483648LL || bits > 0xffffffffLL)
            f.fail("layer mask " + j.dump() + " is out of range");
        v.value = static_cast<uint32_t>(bits);
    } else if (j.is_string()) {
        Layer layer;
        read(f, j, layer);
        v.value = 1u << layer.index;
    } else if (j.is_array()) {
        // Numbers inside a list are layer indices, not bits: [9] sets bit 9 (512), while a bare 9
        // sets bits 0 and 3.
        v.value = 0;
        for (const json& e : j) {
            Layer layer;
            read(f, e, layer);
            v.value |= 1u << layer.index;
        }
    } else {
        f.fail("expected a layer mask (a layer name, a list of names or numbers, or the bits), found " +
               j.dump());
    }
}

void write(json& j, const LayerMask& v) {
    j = v.value;
}

} // namespace engine
