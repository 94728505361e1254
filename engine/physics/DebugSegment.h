#pragma once
#include <glm/glm.hpp>

namespace engine {

// A line of the physics' debug picture, in world space.
struct DebugSegment {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec4 colour{1.0f};
};

} // namespace engine
