#include "engine/physics/CapsuleCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldChecks.h"
#include "engine/core/Fields.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace engine {

ENGINE_COMPONENT_LIMITED(CapsuleCollider, "colliders", SceneLimits::kMaxColliders);

void CapsuleCollider::setRadius(float radius) {
    radius = std::max(radius, 0.0f);
    if (radius == radius_) return;
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height = std::max(height, 0.0f);
    if (height == height_) return;
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    axis = std::clamp(axis, 0, 2);
    if (axis == direction_) return;
    direction_ = axis;
    shapeChanged();
}

void CapsuleCollider::fields(Fields& f) {
    Collider::fields(f);
    f("radius", radius_);
    checkSize(f, "radius", radius_);
    f("height", height_);
    checkSize(f, "height", height_);
    f("direction", direction_);
    // makeShape() uses the axis as an index into the scale vector, so a loaded value outside 0 to
    // 2 must not get through.
    if (f.reading() && (direction_ < 0 || direction_ > 2))
        failField(f, "direction", "direction must be 0 (X), 1 (Y) or 2 (Z)");
}

void CapsuleCollider::appendTriangles(std::vector<glm::vec3>& out) const {
    worldTriangles(capsuleTriangles(radius_, std::max(0.0f, height_ - 2.0f * radius_), direction_), out);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    const int a = direction_;
    // The caps must stay round, so the larger of the two cross-axis scales sets the radius. With
    // the defaults and scale (2, 1, 1), r is 1 and straight is max(0, 2 - 2) = 0, a sphere.
    const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    const float r = radius_ * across;
    const float straight = std::max(0.0f, height_ * s[a] - 2.0f * r);
    if (a == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

} // namespace engine
