/*
 * Narrows the scene's point lights, first for the camera and then for a single draw. choose has to
 * follow set, because it fills the two parallel lists that reaching and packed read. A mask from
 * reaching holds indices into those lists, so it is good only until the next choose.
 */
#include "engine/render/SceneLights.h"

#include <algorithm>

namespace engine {

void SceneLights::choose(const glm::vec3& cameraPosition) {
    using PointLight = Renderer::PointLight;
    std::vector<const PointLight*> points;
    for (const PointLight& l : lights_.points)
        points.push_back(&l);
    // Measured to the edge of the light's range, so a far light can win: 30 away with range 25
    // gives 5, ahead of 8 away with range 1, which gives 7.
    auto distance = [&](const PointLight* l) { return glm::length(l->position - cameraPosition) - l->range; };
    if (points.size() > kMax) {
        std::partial_sort(points.begin(), points.begin() + kMax, points.end(),
                          [&](auto* a, auto* b) { return distance(a) < distance(b); });
        points.resize(kMax);
    }
    positions_.clear();
    colours_.clear();
    for (const PointLight* l : points) {
        // The floor keeps w above zero even for a light without range.
        positions_.emplace_back(l->position, std::max(l->range, 1e-3f));
        colours_.push_back(l->colour * l->intensity);
    }
}

uint32_t SceneLights::reaching(const glm::vec3& centre, float radius) const {
    uint32_t reaching = 0;
    for (size_t i = 0; i < positions_.size(); ++i) {
        const float reach = positions_[i].w + radius;
        const glm::vec3 offset = glm::vec3(positions_[i]) - centre;
        if (glm::dot(offset, offset) < reach * reach) reaching |= 1u << i;
    }
    return reaching;
}

SceneLights::Packed SceneLights::packed(uint32_t reaching) const {
    Packed p;
    for (size_t i = 0; i < positions_.size(); ++i) {
        // Skipped lights leave no gap: mask 0b101 fills slots 0 and 1 and gives a count of 2.
        if (!(reaching & (1u << i))) continue;
        p.positions[static_cast<size_t>(p.count)] = positions_[i];
        p.colours[static_cast<size_t>(p.count)] = colours_[i];
        ++p.count;
    }
    return p;
}

glm::vec3 SceneLights::toSun() const {
    return -glm::normalize(lights_.sun.direction);
}

glm::vec3 SceneLights::sunColour() const {
    return lights_.sunEnabled ? lights_.sun.colour * lights_.sun.intensity : glm::vec3(0.0f);
}

} // namespace engine
