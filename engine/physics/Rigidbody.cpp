#include "engine/physics/Rigidbody.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldChecks.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

ENGINE_COMPONENT_LIMITED(Rigidbody, "rigid bodies", SceneLimits::kMaxBodies);

using bullet::toBt;
using bullet::toGlm;

namespace {

// Entries 1 to 6 sit at the index of their bit, which write() relies on, so the combined names
// have to stay after them.
constexpr std::pair<const char*, RigidbodyConstraints> kConstraintNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
};
constexpr uint32_t kAllConstraints = static_cast<uint32_t>(RigidbodyConstraints::FreezeAll);

// The constraints as a scene file writes them: a flag name, a list of names, or the number.
struct ConstraintsField {
    uint32_t bits = 0;
};

// A list ORs its names: FreezePosition with FreezeRotationY gives 14 | 32 = 46, and an empty list
// gives 0. Numbers are accepted only on their own, not inside a list.
void read(Fields& f, const nlohmann::json& j, ConstraintsField& v) {
    auto flag = [&f](const nlohmann::json& e) -> uint32_t {
        if (e.is_string())
            for (const auto& [name, value] : kConstraintNames)
                if (e.get<std::string>() == name) return static_cast<uint32_t>(value);
        f.fail("unknown constraint " + e.dump() +
               " (FreezePositionX ... FreezeRotationZ, FreezePosition, "
               "FreezeRotation, FreezeAll, None)");
    };
    if (j.is_number_integer()) {
        const auto n = j.get<int64_t>();
        // FreezeAll is 126, so 1 and 128 both fail: bit 0 belongs to no constraint.
        if (n < 0 || (static_cast<uint64_t>(n) & ~static_cast<uint64_t>(kAllConstraints)))
            f.fail("constraints " + j.dump() + " holds bits that are no constraint");
        v.bits = static_cast<uint32_t>(n);
    } else if (j.is_array()) {
        v.bits = 0;
        for (const auto& e : j)
            v.bits |= flag(e);
    } else {
        v.bits = flag(j);
    }
}

// Combined flags come out as single axes, so 46 becomes the three position names and
// FreezeRotationY. No constraints gives an empty list, which read() turns back into 0.
void write(nlohmann::json& j, const ConstraintsField& v) {
    j = nlohmann::json::array();
    for (int bit = 1; bit <= 6; ++bit)
        if (v.bits & (1u << bit)) j.push_back(kConstraintNames[bit].first);
}

// Builds Bullet's per-axis factor, 0 for frozen and 1 for free, from three neighbouring bits.
// FreezePositionY alone (value 4) with firstBit 1 gives (1, 0, 1); rotations start at bit 4.
btVector3 axes(RigidbodyConstraints c, int firstBit) {
    const auto bits = static_cast<uint32_t>(c);
    return {(bits >> firstBit) & 1u ? 0.0f : 1.0f, (bits >> (firstBit + 1)) & 1u ? 0.0f : 1.0f,
            (bits >> (firstBit + 2)) & 1u ? 0.0f : 1.0f};
}

// Drag as "the velocity loses drag x dt of itself per second", in Bullet's damping.
float damping(float drag) {
    // Bullet multiplies velocity by (1 - damping)^dt, which this turns into exp(-drag * dt). Drag
    // 1 gives 0.632, and a 0.02 s step then keeps about 98% of the velocity.
    return 1.0f - std::exp(-std::max(0.0f, drag));
}

void mustBe(Fields& f, bool ok, const char* field, const char* what) {
    if (f.reading() && !ok) failField(f, field, what);
}

} // namespace

// Defined here, where Bullet's types are complete, because the header only forward-declares what
// the unique_ptr members delete.
Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::fields(Fields& f) {
    f("mass", mass_);
    checkMass(f, mass_);
    f("drag", drag_);
    mustBe(f, std::isfinite(drag_) && drag_ >= 0.0f, "drag", "drag must be 0 or more");
    f("angularDrag", angularDrag_);
    mustBe(f, std::isfinite(angularDrag_) && angularDrag_ >= 0.0f, "angularDrag",
           "angularDrag must be 0 or more");
    f("useGravity", useGravity_);
    f("isKinematic", isKinematic_);
    ConstraintsField c{static_cast<uint32_t>(constraints_)};
    f("constraints", c);
    constraints_ = static_cast<RigidbodyConstraints>(c.bits);
    f("sleepThreshold", sleepThreshold_);
    mustBe(f, std::isfinite(sleepThreshold_) && sleepThreshold_ >= 0.0f, "sleepThreshold",
           "sleepThreshold must be 0 or more");
}

void Rigidbody::onEnable() {
    PhysicsWorld::get().addBody(*this);
}

void Rigidbody::onDisable() {
    PhysicsWorld::get().removeBody(*this);
}

// Takes the body out of the world, swaps its shape for one matching colliders_, and adds it again
// so that Bullet registers it with the new bounds. Without colliders the body keeps the empty_
// shape.
void Rigidbody::rebuildShape() {
    if (!body_) return;
    PhysicsWorld& world = PhysicsWorld::get();
    if (inWorld_) world.bullet().removeRigidBody(body_.get());
    inWorld_ = false;
    std::unique_ptr<btCompoundShape> next;
    btCollisionShape* shape = empty_.get();
    // A single centred collider on the same object shares the body's pose, so its shape can be
    // used directly; any offset needs a compound to hold it.
    const bool alone = colliders_.size() == 1 && &colliders_[0]->object() == &object() &&
                       colliders_[0]->center() == glm::vec3(0.0f);
    if (alone) {
        shape = colliders_[0]->shape_.get();
    } else if (!colliders_.empty()) {
        next = std::make_unique<btCompoundShape>(false, static_cast<int>(colliders_.size()));
        const btTransform inv = body_->getWorldTransform().inverse();
        for (Collider* c : colliders_) {
            glm::vec3 p;
            glm::quat r;
            world.shapeWorldPose(*c, p, r);
            // Child poses are relative to the body: unrotated, with the body at x = 10 and a
            // collider at x = 12, the child sits at x = 2. The compound does not own the child
            // shapes.
            next->addChildShape(inv * bullet::pose(p, r), c->shape_.get());
        }
        shape = next.get();
    }
    // The body must point at the new shape before compound_ is replaced, since that assignment
    // frees the old compound.
    body_->setCollisionShape(shape);
    compound_ = std::move(next);
    // Runs after the shape is set, because inertia comes from it, and before the body is added,
    // because Bullet sorts bodies by their static flag at that moment.
    applyMass();
    applySettings();
    world.bullet().addRigidBody(body_.get(), 1, -1);
    inWorld_ = true;
    applySettings(); // adding the body set the world's gravity on it
}

// Requires body_, which callers check. Follow it with applySettings, so that gravity is recomputed
// for the new mass.
void Rigidbody::applyMass() {
    btRigidBody& b = *body_;
    int flags = b.getCollisionFlags();
    if (isKinematic_) {
        b.setMassProps(0.0f, btVector3(0, 0, 0));
        // Zero mass makes Bullet mark the body static, so that flag is cleared in favour of
        // kinematic.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        b.setCollisionFlags(flags);
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        // The empty shape keeps zero inertia, which Bullet stores as zero inverse inertia, so
        // torques do not turn such a body.
        if (b.getCollisionShape() != empty_.get())
            b.getCollisionShape()->calculateLocalInertia(mass_, inertia);
        b.setMassProps(mass_, inertia);
        b.setCollisionFlags(flags &
                            ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
        // Forcing is needed because plain setActivationState cannot leave DISABLE_DEACTIVATION,
        // the state a formerly kinematic body is in.
        b.forceActivationState(sleepThreshold_ > 0.0f ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        b.activate(true);
    }
    b.updateInertiaTensor();
    proxy_.kind = isKinematic_ ? PhysicsProxy::Kind::Kinematic : PhysicsProxy::Kind::Dynamic;
}

void Rigidbody::applySettings() {
    if (!body_) return;
    btRigidBody& b = *body_;
    b.setLinearFactor(axes(constraints_, 1));
    b.setAngularFactor(axes(constraints_, 4));
    b.setDamping(damping(drag_), damping(angularDrag_));
    const bool gravity = useGravity_ && !isKinematic_;
    // The flag stops the world from putting its own gravity on the body when it is added.
    b.setFlags(gravity ? (b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                       : (b.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    b.setGravity(gravity ? toBt(PhysicsWorld::get().gravity()) : btVector3(0, 0, 0));
    // Kinetic energy per unit of mass is v^2 / 2.
    const float v = std::sqrt(2.0f * sleepThreshold_);
    // The default 0.005 gives sqrt(0.01) = 0.1, used for both the linear and the angular limit.
    b.setSleepingThresholds(v, v);
    // As a side effect, changing any setting wakes a sleeping dynamic body.
    if (!isKinematic_) b.forceActivationState(sleepThreshold_ > 0.0f ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    if (!colliders_.empty()) {
        b.setFriction(colliders_[0]->material().friction);
        b.setRestitution(colliders_[0]->material().bounciness);
    }
    // Frozen axes stay still.
    b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
    b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
}

void Rigidbody::setMass(float mass) {
    // The negated comparison also catches NaN. Unusable masses become tiny rather than zero, which
    // Bullet would treat as static.
    if (!(mass > 0.0f) || !std::isfinite(mass)) mass = 1e-7f;
    mass_ = mass;
    if (body_) {
        applyMass();
        applySettings();
    }
}

void Rigidbody::setDrag(float drag) {
    // With 0 as the first argument, std::max also turns NaN into 0.
    drag_ = std::max(0.0f, drag);
    applySettings();
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    applySettings();
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    applySettings();
    if (body_) body_->activate();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (body_) PhysicsWorld::get().refreshBody(*this);
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    // Drops bits outside the six axes; applySettings then zeroes velocity along newly frozen ones.
    constraints_ = static_cast<RigidbodyConstraints>(static_cast<uint32_t>(constraints) & kAllConstraints);
    applySettings();
}

void Rigidbody::setSleepThreshold(float threshold) {
    sleepThreshold_ = std::max(0.0f, threshold);
    applySettings();
}

glm::vec3 Rigidbody::velocity() const {
    return body_ ? toGlm(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const glm::vec3& velocity) {
    if (!body_) {
        velocity_ = velocity;
        return;
    }
    if (isKinematic_) return;
    // The factor removes frozen axes, and the body is activated because setting a velocity does
    // not wake it in Bullet.
    body_->setLinearVelocity(toBt(velocity) * body_->getLinearFactor());
    body_->activate();
}

glm::vec3 Rigidbody::angularVelocity() const {
    return body_ ? toGlm(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& velocity) {
    if (!body_) {
        angularVelocity_ = velocity;
        return;
    }
    if (isKinematic_) return;
    body_->setAngularVelocity(toBt(velocity) * body_->getAngularFactor());
    body_->activate();
}

// For mass 2 and a vector of 10, Force accelerates by 5 and Acceleration by 10, while Impulse
// changes velocity by 5 and VelocityChange by 10. Multiplying by mass_ cancels Bullet's division
// by it.
void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    const btVector3 f = toBt(force);
    switch (mode) {
    case ForceMode::Force:
        body_->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        body_->applyCentralForce(f * mass_);
        break;
    case ForceMode::Impulse:
        body_->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        body_->applyCentralImpulse(f * mass_);
        break;
    }
    body_->activate();
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    const btVector3 t = toBt(torque);
    switch (mode) {
    case ForceMode::Force:
        body_->applyTorque(t);
        break;
    case ForceMode::Impulse:
        body_->applyTorqueImpulse(t);
        break;
    case ForceMode::Acceleration:
        // Inertia differs per axis, so no single mass factor would do; calls add up here instead.
        angularAcceleration_ += torque;
        break;
    case ForceMode::VelocityChange:
        body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
        break;
    }
    body_->activate();
}

glm::vec3 Rigidbody::position() const {
    return body_ ? toGlm(body_->getWorldTransform().getOrigin()) : transform().position();
}

glm::quat Rigidbody::rotation() const {
    return body_ ? toGlm(body_->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::setPosition(const glm::vec3& position) {
    transform().setPosition(position);
    if (!body_) return;
    btTransform t = body_->getWorldTransform();
    t.setOrigin(toBt(position));
    body_->setWorldTransform(t);
    // Without this, Bullet would interpolate from the old pose.
    body_->setInterpolationWorldTransform(t);
    body_->activate();
    // Refreshes the broadphase box now, so queries before the next step look in the new place.
    if (inWorld_) PhysicsWorld::get().bullet().updateSingleAabb(body_.get());
    // Under a parent, the position passes through local space and may round, so the transform's
    // own result is recorded.
    proxy_.position = object().parent() ? transform().position() : position;
}

void Rigidbody::setRotation(const glm::quat& rotation) {
    transform().setRotation(rotation);
    if (!body_) return;
    btTransform t = body_->getWorldTransform();
    t.setRotation(toBt(rotation));
    body_->setWorldTransform(t);
    body_->setInterpolationWorldTransform(t);
    body_->activate();
    if (inWorld_) PhysicsWorld::get().bullet().updateSingleAabb(body_.get());
    proxy_.rotation = transform().rotation();
}

void Rigidbody::movePosition(const glm::vec3& position) {
    if (!body_) {
        transform().setPosition(position);
        return;
    }
    // A later call before the target is used replaces it.
    movePosition_ = position;
}

void Rigidbody::moveRotation(const glm::quat& rotation) {
    if (!body_) {
        transform().setRotation(rotation);
        return;
    }
    moveRotation_ = rotation;
}

bool Rigidbody::isSleeping() const {
    return body_ && !body_->isActive();
}

void Rigidbody::sleep() {
    if (!body_ || isKinematic_) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    // Forced so that even a body with threshold 0 can be put to sleep; wakeUp restores its
    // no-sleep state.
    body_->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (!body_ || isKinematic_) return;
    body_->forceActivationState(sleepThreshold_ > 0.0f ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    body_->activate(true);
}

} // namespace engine
