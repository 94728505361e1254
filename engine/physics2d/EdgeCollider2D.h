#pragma once
#include "engine/physics2d/Collider2D.h"

#include <vector>

namespace engine {

// A 2D line of segments through "points" (at least 2, at most kMaxPoints), moved by "offset"; it has no
// inside.
class EdgeCollider2D : public Collider2D {
public:
    static constexpr size_t kMaxPoints = 1000;
    const std::vector<glm::vec2>& points() const { return points_; }
    void setPoints(std::vector<glm::vec2> points);
    void fields(Fields& f) override;

protected:
    void makeShapes(const Placement& place, Shapes& out) const override;

private:
    std::vector<glm::vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

} // namespace engine
