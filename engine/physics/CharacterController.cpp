#include "engine/physics/CharacterController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldChecks.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace engine {

ENGINE_COMPONENT_LIMITED(CharacterController, "rigid bodies", SceneLimits::kMaxBodies);

using bullet::toBt;
using bullet::toGlm;

namespace {

// The capsule stops this far short of what it runs into, so that the next move starts free of it.
constexpr float kSkin = 0.005f;
// Each pass of slide() handles one obstacle; motion still left after the fourth pass is dropped,
// which bounds the work in tight corners.
constexpr int kSlideIterations = 4;
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Relies on the user pointer of a collision object being either null or a PhysicsProxy.
const PhysicsProxy* proxyOf(const btCollisionObject* o) {
    return o ? static_cast<const PhysicsProxy*>(o->getUserPointer()) : nullptr;
}

// What the capsule collides with: solid colliders of other objects on layers that collide with its own,
// unless ignored.
bool blocks(const CharacterController& self, const btCollisionObject* selfObject,
            const btCollisionObject* o) {
    if (o == selfObject) return false;
    const PhysicsProxy* p = proxyOf(o);
    if (!p || p->trigger) return false;
    const Object* owner = p->collider ? &p->collider->object() : p->body ? &p->body->object() : nullptr;
    if (owner == &self.object()) return false;
    PhysicsWorld& world = PhysicsWorld::get();
    if (!world.layersCollide(self.object().layer(), p->layer)) return false;
    if (p->collider) return !world.ignoresCollision(self, *p->collider);
    for (const Collider* c : p->body->colliders())
        if (world.ignoresCollision(self, *c)) return false;
    return true;
}

// Finds the nearest blocking hit of a sweep. The two points must differ, because their difference
// is normalized into the direction that addSingleResult() tests against; sweep() returns early for
// tiny displacements.
class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const CharacterController& self, const btCollisionObject* selfObject, const btVector3& from,
                  const btVector3& to)
        : ClosestConvexResultCallback(from, to), self_(self), selfObject_(selfObject),
          dir_((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(self_, selfObject_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    // Skipped surfaces leave m_closestHitFraction untouched, so a farther obstacle can still be
    // found. Walking along (1, 0, 0) over a floor with normal (0, 1, 0) gives a dot product of 0,
    // and the floor does not stop the walk.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Moving away from a surface (or along it) is never blocked by it.
        if (n.dot(dir_) >= -1e-4f) return 1.0f;
        // Stored together with the base class's closest hit, so that the index and the hit object
        // belong to the same result. For a compound shape Bullet reports the child's index here,
        // which sweep() needs to find the collider.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int child = -1;

private:
    const CharacterController& self_;
    const btCollisionObject* selfObject_;
    btVector3 dir_;
};

// Keeps only the deepest overlap and the vector that undoes it. Contacts no deeper than 1e-4 leave
// push at zero, which recover() reads as being free.
class PenetrationCallback : public btCollisionWorld::ContactResultCallback {
public:
    PenetrationCallback(const CharacterController& self, const btCollisionObject* selfObject)
        : self_(self), selfObject_(selfObject) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(self_, selfObject_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float depth = -cp.getDistance();
        if (depth > deepest) {
            deepest = depth;
            // Bullet's normal points from object B toward object A, so it is flipped when the
            // character is B and the push always leads the character out.
            const btVector3 n =
                w0->getCollisionObject() == selfObject_ ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            push = toGlm(n) * depth;
        }
        return 0;
    }
    float deepest = 1e-4f;
    glm::vec3 push{0.0f};

private:
    const CharacterController& self_;
    const btCollisionObject* selfObject_;
};

} // namespace

// The result of one sweep. The defaults describe a free path, and only a hit changes fraction,
// point, normal and collider.
struct CharacterController::Sweep {
    bool hit = false;
    float fraction = 1.0f; // of the asked displacement that was covered
    glm::vec3 end{0.0f};
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    Collider* collider = nullptr;
};

CharacterController::CharacterController() {
    // Matches the identity rotation that sweep(), recover() and placeAt() give the capsule
    // whatever the object's rotation.
    upright_ = true;
}

CharacterController::~CharacterController() = default;

void CharacterController::fields(Fields& f) {
    Collider::fields(f);
    f("radius", radius_);
    checkSize(f, "radius", radius_);
    f("height", height_);
    checkSize(f, "height", height_);
    f("slopeLimit", slopeLimit_);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (f.reading() && !(slopeLimit_ >= 0.0f && slopeLimit_ <= 180.0f))
        failField(f, "slopeLimit", "slopeLimit must be 0 to 180 degrees");
    f("stepOffset", stepOffset_);
    checkSize(f, "stepOffset", stepOffset_);
    f("skinWidth", skinWidth_);
    checkSize(f, "skinWidth", skinWidth_);
    f("minMoveDistance", minMoveDistance_);
    checkSize(f, "minMoveDistance", minMoveDistance_);
    f("enableOverlapRecovery", overlapRecovery_);
}

void CharacterController::appendTriangles(std::vector<glm::vec3>& out) const {
    // Limiting the radius to half the height keeps the straight part from going negative: radius
    // 0.5 and height 0.6 give a ball of radius 0.3.
    const float r = std::min(radius_, height_ * 0.5f);
    worldTriangles(capsuleTriangles(r, height_ - 2.0f * r, 1), out);
}

std::unique_ptr<btCollisionShape> CharacterController::makeShape(const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    // A character lower than its width is a ball as high as it is.
    const float h = height_ * s.y;
    const float r = std::min(radius_ * std::max(s.x, s.z), h * 0.5f);
    return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
}

void CharacterController::setRadius(float radius) {
    radius_ = std::max(0.0f, radius);
    shapeChanged();
}
void CharacterController::setHeight(float height) {
    height_ = std::max(0.0f, height);
    shapeChanged();
}
// The slope limit is read afresh during each move and is no part of the shape, so no shape refresh
// is needed.
void CharacterController::setSlopeLimit(float degrees) {
    slopeLimit_ = std::clamp(degrees, 0.0f, 180.0f);
}
void CharacterController::setStepOffset(float offset) {
    stepOffset_ = std::max(0.0f, offset);
}
void CharacterController::setSkinWidth(float width) {
    skinWidth_ = std::max(0.0f, width);
}
void CharacterController::setMinMoveDistance(float distance) {
    minMoveDistance_ = std::max(0.0f, distance);
}
void CharacterController::setEnableOverlapRecovery(bool on) {
    overlapRecovery_ = on;
}

// The capsule does not turn with the object, but its centre does: the scaled local centre is
// rotated before it is added to the position.
glm::vec3 CharacterController::centreOffset() const {
    return transform().rotation() * (center() * transform().lossyScale());
}

CharacterController::Sweep CharacterController::sweep(const glm::vec3& from, const glm::vec3& delta) const {
    Sweep s;
    s.end = from + delta;
    const float length = glm::length(delta);
    // With nothing to sweep, the result is a free path that ends at the full displacement.
    if (length < 1e-7f || !own_) return s;
    const btVector3 a = toBt(from), b = toBt(from + delta);
    SweepCallback cb(*this, own_.get(), a, b);
    const btQuaternion upright(0, 0, 0, 1);
    // The cast holds because makeShape() builds a btCapsuleShape, which is convex.
    PhysicsWorld::get().bullet().convexSweepTest(static_cast<const btConvexShape*>(shape_.get()),
                                                 btTransform(upright, a), btTransform(upright, b), cb, 0.0f);
    if (!cb.hasHit()) return s;
    s.hit = true;
    // The gap is taken off along the path and never moves the capsule backwards. A sweep of length
    // 1 hitting at 0.5 covers 0.495; a hit nearer than 0.005 covers nothing.
    const float covered = std::max(0.0f, cb.m_closestHitFraction * length - kSkin);
    s.fraction = covered / length;
    s.end = from + delta * s.fraction;
    s.point = toGlm(cb.m_hitPointWorld);
    s.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
    s.collider = PhysicsWorld::colliderOf(cb.m_hitCollisionObject, cb.child);
    return s;
}

// Works in up to four passes, because leaving one collider can push the capsule into another. An
// overlap 0.02 deep moves the centre by 0.025, so the next sweep starts with a gap.
glm::vec3 CharacterController::recover(glm::vec3 centre) const {
    PhysicsWorld& world = PhysicsWorld::get();
    for (int i = 0; i < 4; ++i) {
        // contactTest() uses the object's own transform, so it has to follow the centre in each
        // pass. placeAt() later sets the final pose.
        own_->setWorldTransform(bullet::pose(centre, glm::quat(1, 0, 0, 0)));
        PenetrationCallback cb(*this, own_.get());
        world.bullet().contactTest(own_.get(), cb);
        if (cb.push == glm::vec3(0.0f)) break;
        centre += cb.push + glm::normalize(cb.push) * kSkin;
    }
    return centre;
}

// Records the first hit on each collider and ignores later ones in the same move. The direction
// and length come from the motion passed in, not from the part left after sliding.
void CharacterController::noteHit(const Sweep& s, const glm::vec3& motion) {
    if (!s.collider) return;
    for (const auto& h : hits_)
        if (h.collider.get() == s.collider) return;
    ControllerColliderHit h;
    h.controller.reset(this);
    h.collider.reset(s.collider);
    h.point = s.point;
    h.normal = s.normal;
    const float len = glm::length(motion);
    h.moveDirection = len > 0.0f ? motion / len : glm::vec3(0.0f);
    h.moveLength = len;
    hits_.push_back(h);
}

glm::vec3 CharacterController::slide(glm::vec3 centre, glm::vec3 motion, CollisionFlags& flags) {
    // The cosine turns the angle limit into a least upward normal: 45 degrees gives about 0.707.
    // The small tolerance accepts a slope exactly at the limit.
    const float walkable = std::cos(glm::radians(slopeLimit_)) - 1e-4f;
    const glm::vec3 asked = motion;
    for (int i = 0; i < kSlideIterations && glm::length(motion) > 1e-6f; ++i) {
        const Sweep s = sweep(centre, motion);
        centre = s.end;
        if (!s.hit) break;
        noteHit(s, asked);
        glm::vec3 left = motion * (1.0f - s.fraction);
        const glm::vec3 n = s.normal;
        // The second test keeps vertical walls from counting as ground when the limit is 90
        // degrees or more.
        if (n.y >= walkable && n.y > 1e-3f) {
            // Removing the part that points into the surface turns flat motion into a climb: (1,
            // 0, 0) against the normal (-0.6, 0.8, 0) becomes (0.64, 0.48, 0).
            left -= n * glm::dot(left, n); // up a slope it may climb
        } else {
            flags = flags | CollisionFlags::Sides;
            // A wall or a slope too steep: slide along it, never up it.
            glm::vec3 across(n.x, 0.0f, n.z);
            // A nearly vertical normal, as under a flat ceiling, has no usable horizontal part, so
            // the normal itself serves.
            across = glm::length(across) > 1e-4f ? glm::normalize(across) : n;
            left -= across * glm::dot(left, across);
            if (n.y > 0.0f) left.y = std::min(left.y, 0.0f);
        }
        motion = left;
    }
    return centre;
}

// The order matters: the capsule is raised first so that it can cross the edge of a step, and
// lowered last so that it lands on the step or returns to the ground. The centre is updated in
// place, and the caller keeps the starting point for a retry.
CollisionFlags CharacterController::moveFrom(glm::vec3& centre, const glm::vec3& motion, bool useStep) {
    CollisionFlags flags = CollisionFlags::None;
    const float walkable = std::cos(glm::radians(slopeLimit_)) - 1e-4f;
    const float vertical = motion.y;
    const glm::vec3 across(motion.x, 0.0f, motion.z);
    const float lift = useStep && glm::length(across) > 1e-6f ? stepOffset_ : 0.0f;

    // Up: the rise asked for and the lift that lets the capsule over a step.
    float lifted = 0.0f;
    const float up = std::max(vertical, 0.0f) + lift;
    if (up > 0.0f) {
        const Sweep s = sweep(centre, kUp * up);
        // Under a low ceiling only part of the lift happens, and only that part is taken back on
        // the way down. A lift of 0.3 stopped halfway gives 0.15.
        lifted = std::min(lift, up * s.fraction);
        centre = s.end;
        if (s.hit) {
            noteHit(s, motion);
            // Touching a ceiling during the step lift alone is not reported, since the caller
            // asked for no rise.
            if (vertical > 0.0f) flags = flags | CollisionFlags::Above;
        }
    }
    // Across, sliding along what it meets.
    centre = slide(centre, across, flags);
    // Down: the lift back and the fall asked for.
    const float down = lifted + std::max(-vertical, 0.0f);
    bool steep = false;
    if (down > 0.0f) {
        const Sweep s = sweep(centre, -kUp * down);
        centre = s.end;
        if (s.hit) {
            noteHit(s, motion);
            if (s.normal.y >= walkable) {
                flags = flags | CollisionFlags::Below;
            } else {
                flags = flags | CollisionFlags::Sides;
                steep = true;
                // Off an edge or down a slope too steep to stand on: the rest of the fall slides along
                // it instead of hanging there.
                glm::vec3 left = -kUp * (down * (1.0f - s.fraction));
                // What remains runs along the slope, so the sweep's direction test does not take
                // the same slope for an obstacle again.
                left -= s.normal * glm::dot(left, s.normal);
                // After a lift this slide is left out, because move() discards the attempt and
                // starts over.
                if (lifted <= 0.0f) centre = slide(centre, left, flags);
            }
        }
    }
    // A step that lands on a slope too steep to stand on was no step: the move is made again without it.
    if (steep && lifted > 0.0f) flags = flags | static_cast<CollisionFlags>(1u << 31);
    return flags;
}

// Calls that return early keep the flags, velocity and hits of the last completed move.
CollisionFlags CharacterController::move(const glm::vec3& motion) {
    if (!inPhysics() || !own_) return flags_;
    if (glm::length(motion) < minMoveDistance_) return flags_;
    hits_.clear();
    const glm::vec3 start = transform().position();
    glm::vec3 centre = start + centreOffset();
    if (overlapRecovery_) centre = recover(centre);
    const glm::vec3 from = centre;
    constexpr auto retry = static_cast<CollisionFlags>(1u << 31);
    // isGrounded() still describes the previous move here, so a character in the air gets no step
    // lift.
    CollisionFlags f = moveFrom(centre, motion, isGrounded());
    if (has(f, retry)) {
        centre = from;
        // Hits of the abandoned attempt must not be reported.
        hits_.clear();
        f = moveFrom(centre, motion, false);
    }
    // The mask 7 keeps Sides, Above and Below (1 + 2 + 4) and removes the retry bit.
    f = static_cast<CollisionFlags>(static_cast<uint32_t>(f) & 7u);
    placeAt(centre);
    flags_ = f;
    const float dt = Time::deltaTime();
    // Measured from the position before overlap recovery, so a push out of a collider counts too.
    // A frame time of zero gives zero velocity.
    velocity_ = dt > 0.0f ? (transform().position() - start) / dt : glm::vec3(0.0f);
    // Handlers may move this controller again: they get a copy of this move's hits.
    const std::vector<ControllerColliderHit> hits = hits_;
    for (const ControllerColliderHit& h : hits)
        colliderHit_.raise(h);
    return f;
}

bool CharacterController::simpleMove(const glm::vec3& speed) {
    const float dt = Time::deltaTime();
    // Falling speeds up with gravity until the character stands again.
    fallSpeed_ = isGrounded() ? 0.0f : fallSpeed_ + PhysicsWorld::get().gravity().y * dt;
    // The small downward minimum makes a standing character still probe the ground, which is what
    // sets Below again. With gravity -9.81 and a frame of 0.02, the first airborne frame falls by
    // about 0.0039.
    move(glm::vec3(speed.x * dt, std::min(fallSpeed_ * dt, -0.001f), speed.z * dt));
    return isGrounded();
}

void CharacterController::placeAt(const glm::vec3& centre) {
    Transform& t = transform();
    t.setPosition(centre - centreOffset());
    own_->setWorldTransform(bullet::pose(centre, glm::quat(1, 0, 0, 0)));
    PhysicsWorld::get().bullet().updateSingleAabb(own_.get());
    proxy_.position = t.position();
    proxy_.rotation = t.rotation();
}

} // namespace engine
