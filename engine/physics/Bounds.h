/*
 * Keeps a box as centre and half size, so that both tests compare distances between centres on
 * each axis; touching counts as inside or overlapping.
 */
#pragma once
#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box in world space, by its centre and half size.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    // Expects min at or below max on each axis: (0, 0, 0) and (4, 2, 6) give centre (2, 1, 3) and
    // extents (2, 1, 3).
    static Bounds fromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    bool contains(const glm::vec3& p) const {
        const glm::vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool intersects(const Bounds& o) const {
        const glm::vec3 d = glm::abs(o.center - center);
        const glm::vec3 r = extents + o.extents;
        return d.x <= r.x && d.y <= r.y && d.z <= r.z;
    }
};

} // namespace engine
