/*
 * Checks a sheet's tile counts on reading and picks the tile that matches a particle's age.
 */
#include "engine/render/ParticleTextureSheet.h"

#include "engine/core/Fields.h"
#include "engine/render/Particle.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleTextureSheet::fields(Fields& f) {
    f("enabled", enabled);
    f("tilesX", tilesX);
    f("tilesY", tilesY);
    f("cycles", cycles);
    if (f.reading() && (tilesX < 1 || tilesY < 1 || tilesX * tilesY > 4096))
        f.fail("a texture sheet has 1 to 4096 tiles, at least 1 along each side");
}

glm::vec4 ParticleTextureSheet::rectOf(const Particle& p) const {
    // Code can set the counts without going through fields(), so they are tested again before the
    // divisions.
    if (!enabled || tilesX < 1 || tilesY < 1) return {0.0f, 0.0f, 1.0f, 1.0f};
    const int tiles = tilesX * tilesY;
    const float life =
        p.startLifetime > 0.0f ? std::clamp(1.0f - p.remainingLifetime / p.startLifetime, 0.0f, 1.0f) : 0.0f;
    const float progress = life * std::max(cycles, 0.0f);
    // The fractional part of progress selects the tile, so later cycles start over. On a 4 x 2
    // sheet at half life with one cycle, 0.5 * 8 gives frame 4: column 0, row 1, and the rectangle
    // (0, 0, 0.25, 0.5).
    const int frame = std::clamp(
        static_cast<int>(std::floor((progress - std::floor(progress)) * static_cast<float>(tiles))), 0,
        tiles - 1);
    const int column = frame % tilesX, row = frame / tilesX;
    const float w = 1.0f / static_cast<float>(tilesX), h = 1.0f / static_cast<float>(tilesY);
    const float u0 = static_cast<float>(column) * w;
    const float v1 = 1.0f - static_cast<float>(row) * h; // the top row first
    return {u0, v1 - h, u0 + w, v1};
}

} // namespace engine
