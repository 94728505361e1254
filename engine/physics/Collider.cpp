#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace engine {

namespace {
uint64_t nextEnableId = 0;
} // namespace

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(const glm::vec3& center) {
    if (center == center_) return;
    center_ = center;
    shapeChanged();
}

void Collider::setMaterial(const PhysicsMaterial& material) {
    material_ = material;
    if (own_) {
        own_->setFriction(material.friction);
        own_->setRestitution(material.bounciness);
    }
}

void Collider::shapeChanged() {
    if (registered_) PhysicsWorld::get().refreshCollider(*this);
}

Bounds Collider::bounds() const {
    if (!registered_ || !shape_) return {};
    btTransform t;
    if (own_) {
        t = own_->getWorldTransform();
    } else if (body_ && body_->body_) {
        t = body_->body_->getWorldTransform();
        if (body_->compound_) t = t * body_->compound_->getChildTransform(childIndex_);
    } else {
        return {};
    }
    btVector3 lo, hi;
    shape_->getAabb(t, lo, hi);
    return Bounds::fromMinMax(bullet::toGlm(lo), bullet::toGlm(hi));
}

void Collider::checkSize(Fields& f, const char* what, float value) {
    if (f.reading() && !(std::isfinite(value) && value >= 0.0f))
        f.fail(std::string(what) + " must be a finite number of 0 or more");
}

void Collider::fields(Fields& f) {
    f("center", center_);
    if (f.reading() && !(std::isfinite(center_.x) && std::isfinite(center_.y) && std::isfinite(center_.z)))
        f.fail("center must be finite");
    f("isTrigger", isTrigger_);
    f("material", material_);
}

void Collider::onEnable() {
    enableId_ = ++nextEnableId;
    PhysicsWorld::get().addCollider(*this);
}

void Collider::onDisable() {
    PhysicsWorld::get().removeCollider(*this, true);
}

} // namespace engine
