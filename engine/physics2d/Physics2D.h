#pragma once
#include <glm/glm.hpp>

namespace engine {

// The 2D physics of the current engine.
class Physics2D {
public:
    // Default (0, -9.81).
    static glm::vec2 gravity();
    static void setGravity(const glm::vec2& gravity);
};

} // namespace engine
