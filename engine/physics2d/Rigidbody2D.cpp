#include "engine/physics2d/Rigidbody2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldChecks.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics2d/PhysicsWorld2D.h"

#include <box2d/box2d.h>
#include <cmath>

namespace engine {

ENGINE_COMPONENT_LIMITED(Rigidbody2D, "rigid bodies", SceneLimits::kMaxBodies);

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::fields(Fields& f) {
    f("bodyType", type_);
    f("mass", mass_);
    checkMass(f, mass_);
    f("linearDrag", linearDrag_);
    f("angularDrag", angularDrag_);
    if (f.reading() && !(linearDrag_ >= 0.0f)) failField(f, "linearDrag", "linearDrag must be 0 or more");
    if (f.reading() && !(angularDrag_ >= 0.0f)) failField(f, "angularDrag", "angularDrag must be 0 or more");
    f("gravityScale", gravityScale_);
    if (f.reading() && !(std::abs(gravityScale_) <= SceneLimits::kMaxUnits))
        failField(f, "gravityScale",
                  "gravityScale must lie between -" + SceneLimits::text(SceneLimits::kMaxUnits) + " and " +
                      SceneLimits::text(SceneLimits::kMaxUnits));
    f("freezeRotation", freezeRotation_);
}

void Rigidbody2D::onEnable() {
    PhysicsWorld2D::get().addBody(*this);
}

void Rigidbody2D::onDisable() {
    PhysicsWorld2D::get().removeBody(*this);
}

// Pushes all settings at once, which lets each setter store its value and call this. Without a
// body the values wait for addBody.
void Rigidbody2D::applySettings() {
    if (!body_) return;
    body_->SetLinearDamping(linearDrag_);
    body_->SetAngularDamping(angularDrag_);
    body_->SetGravityScale(gravityScale_);
    body_->SetFixedRotation(freezeRotation_);
    // Comes last, because changing the fixed rotation makes Box2D recompute the mass from the
    // fixtures' density.
    PhysicsWorld2D::get().resetMass(*this);
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    if (type == type_) return;
    type_ = type;
    if (body_) PhysicsWorld2D::get().refreshBody(*this);
}

void Rigidbody2D::setMass(float mass) {
    // Zero, negative, infinite and NaN masses become 1e-4, which keeps the ratio in resetMass
    // above 0.
    mass_ = mass > 0.0f && std::isfinite(mass) ? mass : 1e-4f;
    applySettings();
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    applySettings();
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    applySettings();
}

glm::vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(const glm::vec2& velocity) {
    if (!body_) {
        // Kept until addBody hands it to the new Box2D body.
        velocity_ = velocity;
        return;
    }
    body_->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? glm::degrees(body_->GetAngularVelocity()) : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (!body_) {
        angularVelocity_ = degreesPerSecond;
        return;
    }
    body_->SetAngularVelocity(glm::radians(degreesPerSecond));
}

void Rigidbody2D::addForce(const glm::vec2& force, ForceMode2D mode) {
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    // A force acts over the next step, while an impulse changes the velocity at once. The true
    // wakes a sleeping body.
    if (mode == ForceMode2D::Force)
        body_->ApplyForceToCenter({force.x, force.y}, true);
    else
        body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Force)
        body_->ApplyTorque(torque, true);
    else
        body_->ApplyAngularImpulse(torque, true);
}

glm::vec2 Rigidbody2D::position() const {
    if (!body_) return {transform().position().x, transform().position().y};
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    // Box2D does not wrap its angle, so a body that has spun past a full turn can read 370 and not
    // 10.
    return body_ ? glm::degrees(body_->GetAngle()) : transform().eulerAngles().z;
}

void Rigidbody2D::movePosition(const glm::vec2& position) {
    if (!body_) {
        // Without a body the transform moves at once and keeps its Z.
        transform().setPosition({position.x, position.y, transform().position().z});
        return;
    }
    // sync applies this before the next step, and position() gives the old place until then. A
    // second call before the step replaces the first.
    movePosition_ = position;
}

void Rigidbody2D::moveRotation(float degrees) {
    if (!body_) {
        transform().setRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
        return;
    }
    moveRotation_ = degrees;
}

} // namespace engine
