#include "engine/physics/SphereCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldChecks.h"
#include "engine/core/Fields.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace engine {

ENGINE_COMPONENT_LIMITED(SphereCollider, "colliders", SceneLimits::kMaxColliders);

void SphereCollider::setRadius(float radius) {
    radius = std::max(radius, 0.0f);
    if (radius == radius_) return;
    radius_ = radius;
    shapeChanged();
}

void SphereCollider::fields(Fields& f) {
    Collider::fields(f);
    f("radius", radius_);
    checkSize(f, "radius", radius_);
}

void SphereCollider::appendTriangles(std::vector<glm::vec3>& out) const {
    // Uses the unscaled radius, unlike makeShape, which works the scale into the radius itself.
    worldTriangles(capsuleTriangles(radius_, 0.0f, 1), out);
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& scale) const {
    // Mirrored axes count by magnitude: radius 0.5 at scale (1, -3, 2) gives 1.5.
    const glm::vec3 s = glm::abs(scale);
    return std::make_unique<btSphereShape>(radius_ * std::max({s.x, s.y, s.z}));
}

} // namespace engine
