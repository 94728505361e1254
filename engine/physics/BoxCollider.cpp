#include "engine/physics/BoxCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/physics/BulletMath.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace engine {

ENGINE_COMPONENT(BoxCollider);

void BoxCollider::setSize(const glm::vec3& size) {
    const glm::vec3 s = glm::max(size, glm::vec3(0.0f));
    if (s == size_) return;
    size_ = s;
    shapeChanged();
}

void BoxCollider::fields(Fields& f) {
    Collider::fields(f);
    f("size", size_);
    checkSize(f, "every side of size", std::min({size_.x, size_.y, size_.z}));
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale) const {
    const glm::vec3 half = glm::abs(size_ * scale) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(bullet::toBt(half));
    // The margin lies inside the box; a thin box gets a thinner one.
    shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return shape;
}

} // namespace engine
