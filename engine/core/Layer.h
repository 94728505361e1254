#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {

class Fields;

// An object's layer as a scene file writes it: a number from 0 to 31 or a layer's name from the
// project's Layers.json ("ClimbableWalls"). An unknown name or a number out of range is an error.
struct Layer {
    int index = 0;
};

void read(Fields& f, const nlohmann::json& j, Layer& v);
void write(nlohmann::json& j, const Layer& v);

} // namespace engine
