#pragma once
#include "engine/core/Color.h"
#include "engine/core/Fields.h"

#include <string>

namespace Talmereth {

// A look of a rim light: a picture of the picture library in a colour.
struct DotSprite {
    std::string sprite = "circle";
    engine::Color color = engine::Color::white();

    void fields(engine::Fields& f) {
        f("sprite", sprite);
        f("color", color);
    }
};

} // namespace Talmereth
