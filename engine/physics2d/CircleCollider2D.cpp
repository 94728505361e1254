#include "engine/physics2d/CircleCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldChecks.h"
#include "engine/core/Fields.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_COMPONENT_LIMITED(CircleCollider2D, "colliders", SceneLimits::kMaxColliders);

void CircleCollider2D::setRadius(float radius) {
    // Negative and NaN radii both become 0.
    radius_ = std::max(0.0f, radius);
    shapeChanged();
}

void CircleCollider2D::fields(Fields& f) {
    Collider2D::fields(f);
    f("radius", radius_);
    checkSize(f, "radius", radius_);
}

void CircleCollider2D::makeShapes(const Placement& place, Shapes& out) const {
    // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (-3, 2)
    // gives 1.5.
    out.circles.emplace_back(place(offset()),
                             radius_ * std::max(std::fabs(place.scale.x), std::fabs(place.scale.y)));
}

} // namespace engine
