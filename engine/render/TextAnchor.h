#pragma once
#include "engine/core/EnumNames.h"

namespace engine {

// The point of a text block that sits on its placement: for interface texts the spot in their
// rectangle, for 3D texts the object's origin.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

constexpr HAlign horizontalAlign(TextAnchor anchor) {
    const int a = static_cast<int>(anchor) % 3;
    return a == 0 ? HAlign::Left : a == 1 ? HAlign::Centre : HAlign::Right;
}
constexpr VAlign verticalAlign(TextAnchor anchor) {
    const int a = static_cast<int>(anchor) / 3;
    return a == 0 ? VAlign::Top : a == 1 ? VAlign::Middle : VAlign::Bottom;
}

} // namespace engine

ENGINE_ENUM_NAMES(engine::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
