/*
 * Rebuilds an interface mesh from the live particles after each frame's updates. awake takes over
 * the system's texture and turns off its world drawing; lateUpdate then converts each particle
 * from simulation space to screen pixels, and from there to the rectangle's own units.
 */
#include "CoinExplode/UIParticleSystem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

ENGINE_COMPONENT(UIParticleSystem);

void UIParticleSystem::awake() {
    particleSystem = getComponent<engine::ParticleSystem>();
    if (!particleSystem) {
        setEnabled(false);
        return;
    }
    particleSystem->drawInWorld = false;
    if (sprite.empty()) sprite = particleSystem->texture;
    additive = true;
    particleSystem->scalingMode = engine::ParticleScaling::Hierarchy;
    // A negative maximum is raised to 0 first, since cast to size_t it would become a huge
    // request.
    buffer_.reserve(static_cast<size_t>(std::max(0, particleSystem->maxParticles)));
}

void UIParticleSystem::lateUpdate() {
    // Comes before the early return, so no quads of the previous frame remain when there is
    // nothing to draw from.
    clear();
    const engine::RectTransform* rect = rectTransform();
    if (!particleSystem || !rect) return;
    const engine::Canvas* canvas = rect->canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const engine::UiRect screen = rect->screenRect();
    const glm::vec2 origin(screen.x, screen.y);
    const glm::mat4 toWorld = particleSystem->simulationToWorld();
    const int count = particleSystem->getParticles(buffer_);
    vertices.reserve(static_cast<size_t>(count) * 4);
    indices.reserve(static_cast<size_t>(count) * 6);
    for (int i = 0; i < count; ++i) {
        const engine::Particle& p = buffer_[static_cast<size_t>(i)];
        const glm::vec3 pixel = glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
        // With the rectangle's corner at x = 100 and a canvas scale of 2, a particle at pixel 500
        // lands at 200.
        const glm::vec2 centre = (glm::vec2(pixel) - origin) / scale;
        const float half = p.size * 0.5f / scale;
        const float a = glm::radians(p.rotation);
        // v is u turned by a quarter, so the two span the rotated square; unrotated with a half
        // size of 8 they are (8, 0) and (0, 8).
        const glm::vec2 u(std::cos(a) * half, std::sin(a) * half), v(-u.y, u.x);
        const engine::Color colour = particleSystem->currentColor(p);
        const glm::vec4 tile = particleSystem->textureRect(p);
        // Taken before the four corners are added: the second particle starts at 4 and its
        // triangles are 4, 5, 6 and 4, 6, 7.
        const auto first = static_cast<uint32_t>(vertices.size());
        vertices.push_back({centre - u - v, colour, {tile.x, tile.y}});
        vertices.push_back({centre + u - v, colour, {tile.z, tile.y}});
        vertices.push_back({centre + u + v, colour, {tile.z, tile.w}});
        vertices.push_back({centre - u + v, colour, {tile.x, tile.w}});
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(first + k);
    }
}
