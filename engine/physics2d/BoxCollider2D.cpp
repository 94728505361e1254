#include "engine/physics2d/BoxCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldChecks.h"
#include "engine/core/Fields.h"

#include <algorithm>

namespace engine {

ENGINE_COMPONENT_LIMITED(BoxCollider2D, "colliders", SceneLimits::kMaxColliders);

void BoxCollider2D::setSize(const glm::vec2& size) {
    size_ = glm::max(size, glm::vec2(0.0f));
    shapeChanged();
}

void BoxCollider2D::fields(Fields& f) {
    Collider2D::fields(f);
    f("size", size_);
    checkSize(f, "size", {size_.x, size_.y});
}

void BoxCollider2D::makeShapes(const Placement& place, Shapes& out) const {
    const glm::vec2 h = size_ * 0.5f;
    // Corners run counter-clockwise from the lower left before placement. Size (2, 1) at offset
    // (1, 0) spans x 0 to 2 and y -0.5 to 0.5.
    out.polygons.push_back({place(offset() + glm::vec2(-h.x, -h.y)), place(offset() + glm::vec2(h.x, -h.y)),
                            place(offset() + glm::vec2(h.x, h.y)), place(offset() + glm::vec2(-h.x, h.y))});
}

} // namespace engine
