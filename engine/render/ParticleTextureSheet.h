#pragma once
#include <glm/glm.hpp>

namespace engine {

class Fields;
struct Particle;

// A particle system's picture cut into tilesX x tilesY tiles, shown one after another (left to right,
// top row first) `cycles` times over each particle's life.
struct ParticleTextureSheet {
    bool enabled = false;
    int tilesX = 1;
    int tilesY = 1;
    float cycles = 1.0f;
    void fields(Fields& f);
    // The tile a particle shows now as (u0, v0, u1, v1), v up; the whole picture when off.
    glm::vec4 rectOf(const Particle& p) const;
};

} // namespace engine
