#pragma once
#include <glm/glm.hpp>

namespace engine {

// A vertex that brings its own texture coordinate and colour (shaders/batch.vert): particles, ribbons,
// sprites, 3D text and the overlay.
struct BatchVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 colour;
};

} // namespace engine
