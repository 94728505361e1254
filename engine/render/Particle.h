#pragma once
#include "engine/core/Color.h"

#include <glm/glm.hpp>

namespace engine {

// One live particle of a ParticleSystem, as read and written by getParticles / setParticles. Positions
// and velocities are in world space, or in the system's object space when it simulates locally.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    Color color = Color::white();
    float size = 1.0f;              // world units
    float rotation = 0.0f;          // degrees
    float startLifetime = 1.0f;     // seconds
    float remainingLifetime = 1.0f; // seconds; the particle dies at 0
};

} // namespace engine
