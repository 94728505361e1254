#pragma once
#include "engine/physics2d/Collider2D.h"

#include <vector>

namespace engine {

// A 2D polygon: "points" (3 to 8, the most the 2D physics takes in one polygon, in order around it,
// convex or not), moved by "offset". A polygon that is not convex is cut into triangles.
class PolygonCollider2D : public Collider2D {
public:
    const std::vector<glm::vec2>& points() const { return points_; }
    void setPoints(std::vector<glm::vec2> points);
    void fields(Fields& f) override;

protected:
    void makeShapes(const Placement& place, Shapes& out) const override;

private:
    std::vector<glm::vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

} // namespace engine
