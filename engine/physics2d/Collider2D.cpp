#include "engine/physics2d/Collider2D.h"

#include "engine/core/FieldChecks.h"
#include "engine/core/Fields.h"
#include "engine/physics2d/PhysicsWorld2D.h"

#include <cmath>

namespace engine {

namespace {
// Incremented before use, so the first id is 1 and 0 means never enabled. Enabling again gives a
// new, higher id.
uint64_t nextEnableId = 0;
} // namespace

Collider2D::~Collider2D() = default;

// Scales, then rotates, then moves. With scale (2, 1), a quarter turn and origin (5, 0), point (1,
// 0) becomes (2, 0), then (0, 2), then (5, 2).
glm::vec2 Collider2D::Placement::operator()(const glm::vec2& p) const {
    const glm::vec2 q = p * scale;
    const float c = std::cos(angle), s = std::sin(angle);
    return origin + glm::vec2(c * q.x - s * q.y, s * q.x + c * q.y);
}

void Collider2D::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider2D::setOffset(const glm::vec2& offset) {
    if (offset == offset_) return;
    offset_ = offset;
    shapeChanged();
}

void Collider2D::shapeChanged() {
    // Unregistered colliders just keep the new values.
    if (registered_) PhysicsWorld2D::get().refreshCollider(*this);
}

void Collider2D::checkPoints(Fields& f, const std::vector<glm::vec2>& points, size_t least, size_t most) {
    if (!f.reading()) return;
    if (points.size() < least) failField(f, "points", "needs at least " + std::to_string(least) + " points");
    if (points.size() > most) failField(f, "points", "takes at most " + std::to_string(most) + " points");
    for (const glm::vec2& p : points)
        checkPlace(f, "points", {p.x, p.y});
}

void Collider2D::fields(Fields& f) {
    f("offset", offset_);
    checkPlace(f, "offset", {offset_.x, offset_.y});
    f("isTrigger", isTrigger_);
}

void Collider2D::onEnable() {
    enableId_ = ++nextEnableId;
    PhysicsWorld2D::get().addCollider(*this);
}

void Collider2D::onDisable() {
    PhysicsWorld2D::get().removeCollider(*this);
}

} // namespace engine
