#pragma once
#include <glm/glm.hpp>

namespace engine {

// A rectangle of the user interface: x, y of the bottom-left corner, y growing upwards.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 min() const { return {x, y}; }
};

} // namespace engine
