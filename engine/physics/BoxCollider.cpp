#include "engine/physics/BoxCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldChecks.h"
#include "engine/core/Fields.h"
#include "engine/physics/BulletMath.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace engine {

ENGINE_COMPONENT_LIMITED(BoxCollider, "colliders", SceneLimits::kMaxColliders);

void BoxCollider::setSize(const glm::vec3& size) {
    const glm::vec3 s = glm::max(size, glm::vec3(0.0f));
    // An equal size leaves the shape alone.
    if (s == size_) return;
    size_ = s;
    shapeChanged();
}

void BoxCollider::fields(Fields& f) {
    Collider::fields(f);
    f("size", size_);
    checkSize(f, "size", {size_.x, size_.y, size_.z});
}

void BoxCollider::appendTriangles(std::vector<glm::vec3>& out) const {
    const glm::vec3 h = size_ * 0.5f;
    // The bits of i pick the signs: 5 gives (+x, -y, +z).
    auto corner = [&h](int i) {
        return glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    };
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    std::vector<glm::vec3> local;
    for (const auto& f : faces) {
        // q[0] + q[2] is twice the face's centre, so a negative dot product means the normal
        // points inward.
        glm::vec3 q[4] = {corner(f[0]), corner(f[1]), corner(f[2]), corner(f[3])};
        // Wound outward: the face's normal points away from the centre.
        if (glm::dot(glm::cross(q[1] - q[0], q[2] - q[0]), q[0] + q[2]) < 0.0f) std::swap(q[1], q[3]);
        for (int i : {0, 1, 2, 0, 2, 3})
            local.push_back(q[i]);
    }
    worldTriangles(local, out);
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale) const {
    // abs() keeps a mirrored scale from giving negative half sizes. A smallest half side of 0.02
    // gets the margin 0.01, one of 0.5 the full 0.04.
    const glm::vec3 half = glm::abs(size_ * scale) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(bullet::toBt(half));
    // The margin lies inside the box; a thin box gets a thinner one.
    shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return shape;
}

} // namespace engine
