#include "engine/physics2d/PolygonCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldChecks.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <box2d/b2_settings.h>

namespace engine {

ENGINE_COMPONENT_LIMITED(PolygonCollider2D, "colliders", SceneLimits::kMaxColliders);

namespace {

// Above 0 when o, a, b turn left, below 0 when they turn right and 0 when they lie on a line.
float cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float signedArea(const std::vector<glm::vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec2& q = p[(i + 1) % p.size()];
        a += p[i].x * q.y - q.x * p[i].y;
    }
    return a * 0.5f;
}

// Expects counter-clockwise points. Corners on a straight line pass.
bool convex(const std::vector<glm::vec2>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        if (cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0.0f) return false;
    return true;
}

// Points on the border count as inside, so a vertex touching a candidate ear blocks it.
bool inside(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return cross(a, b, p) >= 0.0f && cross(b, c, p) >= 0.0f && cross(c, a, p) >= 0.0f;
}

// Cuts a counter-clockwise simple polygon into triangles by clipping ears.
std::vector<std::vector<glm::vec2>> triangles(std::vector<glm::vec2> p) {
    std::vector<std::vector<glm::vec2>> out;
    size_t guard = p.size() * p.size();
    while (p.size() > 3 && guard-- > 0) {
        const size_t n = p.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            const glm::vec2 &a = p[(i + n - 1) % n], &b = p[i], &c = p[(i + 1) % n];
            if (cross(a, b, c) <= 0.0f) continue; // a reflex corner is no ear
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j)
                if (j != i && j != (i + n - 1) % n && j != (i + 1) % n && inside(p[j], a, b, c))
                    empty = false;
            if (!empty) continue;
            out.push_back({a, b, c});
            // The triangle was copied above, as erasing invalidates a, b and c. Each cut removes
            // one point, so a simple outline of 5 points gives 3 triangles.
            p.erase(p.begin() + static_cast<long>(i));
            clipped = true;
        }
        if (!clipped) break; // not a simple polygon: what is left is dropped
    }
    if (p.size() == 3) out.push_back(p);
    return out;
}

} // namespace

void PolygonCollider2D::setPoints(std::vector<glm::vec2> points) {
    if (points.size() > b2_maxPolygonVertices) {
        Log::error("PolygonCollider2D on \"" + object().path() + "\": " + std::to_string(points.size()) +
                   " points given; a polygon takes at most " + std::to_string(b2_maxPolygonVertices));
        return;
    }
    points_ = std::move(points);
    shapeChanged();
}

void PolygonCollider2D::fields(Fields& f) {
    Collider2D::fields(f);
    f("points", points_);
    checkPoints(f, points_, 3, b2_maxPolygonVertices);
}

void PolygonCollider2D::makeShapes(const Placement& place, Shapes& out) const {
    std::vector<glm::vec2> p;
    for (const glm::vec2& q : points_)
        p.push_back(place(offset() + q));
    if (p.size() < 3) return;
    // Done after placement, because a negative scale on one axis mirrors the outline and reverses
    // its winding.
    if (signedArea(p) < 0.0f) std::reverse(p.begin(), p.end());
    if (p.size() <= 8 && convex(p))
        out.polygons.push_back(std::move(p));
    else
        for (auto& t : triangles(std::move(p)))
            out.polygons.push_back(std::move(t));
}

} // namespace engine
