/*
 * Turns a line of points into one segment for each pair of neighbours, in the space that the
 * placement gives.
 */
#include "engine/physics2d/EdgeCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {

ENGINE_COMPONENT(EdgeCollider2D);

void EdgeCollider2D::setPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    shapeChanged();
}

void EdgeCollider2D::fields(Fields& f) {
    Collider2D::fields(f);
    f("points", points_);
    checkPoints(f, points_, 2);
}

void EdgeCollider2D::makeShapes(const Placement& place, Shapes& out) const {
    // Written as i + 1 so that an empty list cannot wrap the unsigned size.
    for (size_t i = 0; i + 1 < points_.size(); ++i)
        out.segments.emplace_back(place(offset() + points_[i]), place(offset() + points_[i + 1]));
}

} // namespace engine
