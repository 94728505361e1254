/*
 * Reads a layer as a name or a number, and writes it back as a number. Names are resolved through
 * LayerMask::nameToLayer, so they depend on the current layer table.
 */
#include "engine/core/Layer.h"

#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"

#include <nlohmann/json.hpp>

namespace engine {

void read(Fields& f, const nlohmann::json& j, Layer& v) {
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        v.index = LayerMask::nameToLayer(name);
        // nameToLayer gives -1 for an unknown name, and also for an empty one.
        if (v.index < 0)
            f.fail("unknown layer \"" + name + "\" (Layers.json of the scenes folder names the layers)");
    } else if (j.is_number_integer()) {
        const auto n = j.get<int64_t>();
        if (n < 0 || n > 31) f.fail("layer " + std::to_string(n) + " is out of range (0 to 31)");
        v.index = static_cast<int>(n);
    } else {
        f.fail("expected a layer name or a number from 0 to 31, found " + j.dump());
    }
}

void write(nlohmann::json& j, const Layer& v) {
    j = v.index;
}

} // namespace engine
