#include "engine/physics2d/EdgeCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldChecks.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

ENGINE_COMPONENT_LIMITED(EdgeCollider2D, "colliders", SceneLimits::kMaxColliders);

void EdgeCollider2D::setPoints(std::vector<glm::vec2> points) {
    if (points.size() > kMaxPoints) {
        Log::error("EdgeCollider2D on \"" + object().path() + "\": " + std::to_string(points.size()) +
                   " points given; a line takes at most " + std::to_string(kMaxPoints));
        return;
    }
    points_ = std::move(points);
    shapeChanged();
}

void EdgeCollider2D::fields(Fields& f) {
    Collider2D::fields(f);
    f("points", points_);
    checkPoints(f, points_, 2, kMaxPoints);
}

void EdgeCollider2D::makeShapes(const Placement& place, Shapes& out) const {
    // Written as i + 1 so that an empty list cannot wrap the unsigned size.
    for (size_t i = 0; i + 1 < points_.size(); ++i)
        out.segments.emplace_back(place(offset() + points_[i]), place(offset() + points_[i + 1]));
}

} // namespace engine
