#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Behaviour.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Object.h"
#include "engine/core/Systems.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleBoxAlgorithm.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <glm/gtx/quaternion.hpp>
#include <tuple>

namespace engine {

using bullet::toBt;
using bullet::toGlm;

namespace {

// Contact points closer than this count as touching (Bullet keeps points up to about 0.02 apart).
constexpr float kTouchDistance = 0.01f;
// The broadphase is balanced again after this many static colliders came, once no more came for a few
// steps (they move to its tree of resting objects within two).
constexpr int kRebalanceAfter = 32;
constexpr int kSettleSteps = 3;
constexpr float kPrediction = 0.5f; // of the box's half size
// Rays kept for the debug picture between two drawings, at most.
constexpr size_t kDebugRays = 4096;

enum ContactKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

const PhysicsProxy* proxyOf(const btCollisionObject* o) {
    return o ? static_cast<const PhysicsProxy*>(o->getUserPointer()) : nullptr;
}
const PhysicsProxy* proxyOf(const btBroadphaseProxy* p) {
    return proxyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

// The transform's world pose; roots read their local values directly.
void readPose(const Object& o, glm::vec3& p, glm::quat& r, glm::vec3& s) {
    const Transform& t = o.transform();
    if (!o.parent()) {
        p = t.localPosition;
        r = t.localRotation;
        s = t.localScale;
    } else {
        p = t.position();
        r = t.rotation();
        s = t.lossyScale();
    }
}

// A root object that did not move (most colliders, most steps) is told at a glance.
bool rootUnmoved(const Object& o, const PhysicsProxy& px) {
    const Transform& t = o.transform();
    return !o.parent() && o.layer == px.layer && t.localPosition == px.position &&
           t.localRotation == px.rotation && t.localScale == px.scale;
}

bool samePose(const PhysicsProxy& c, const glm::vec3& p, const glm::quat& r) {
    return c.position == p && c.rotation.x == r.x && c.rotation.y == r.y && c.rotation.z == r.z &&
           c.rotation.w == r.w;
}

const PhysicsMaterial& materialOf(const btCollisionObject* o, int index) {
    static const PhysicsMaterial fallback;
    const Collider* c = PhysicsWorld::colliderOf(o, index);
    return c ? c->material() : fallback;
}

// Where two colliders touch, their frictions and bouncinesses are averaged.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    const PhysicsMaterial& a = materialOf(w0->getCollisionObject(), index0);
    const PhysicsMaterial& b = materialOf(w1->getCollisionObject(), index1);
    cp.m_combinedFriction = (a.friction + b.friction) * 0.5f;
    cp.m_combinedRestitution = (a.bounciness + b.bounciness) * 0.5f;
    return true;
}

// What queries accept: layers in the mask, triggers when asked.
struct QueryFilter {
    uint32_t mask;
    bool triggers;
    bool accepts(const PhysicsProxy* p) const {
        return p && ((mask >> (p->layer & 31)) & 1u) && (!p->trigger || triggers);
    }
};

class ClosestRay : public btCollisionWorld::RayResultCallback {
public:
    explicit ClosestRay(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxyOf(proxy)); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
    QueryFilter filter;
    btVector3 normal{0, 0, 0};
    int child = -1;
};

class AllRays : public btCollisionWorld::RayResultCallback {
public:
    struct Hit {
        const btCollisionObject* object;
        float fraction;
        btVector3 normal;
        int child;
    };
    explicit AllRays(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxyOf(proxy)); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_collisionObject = r.m_collisionObject;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({r.m_collisionObject, r.m_hitFraction, n,
                        r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1});
        return m_closestHitFraction; // keep looking along the whole ray
    }
    QueryFilter filter;
    std::vector<Hit> hits;
};

class Overlaps : public btCollisionWorld::ContactResultCallback {
public:
    Overlaps(QueryFilter f, const btCollisionObject* q, bool first) : filter(f), query(q), firstOnly(first) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !(firstOnly && !hits.empty()) && filter.accepts(proxyOf(proxy));
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool first = w0->getCollisionObject() == query;
        Collider* c = PhysicsWorld::colliderOf(first ? w1->getCollisionObject() : w0->getCollisionObject(),
                                               first ? index1 : index0);
        if (c && std::find(hits.begin(), hits.end(), c) == hits.end()) hits.push_back(c);
        return 0;
    }
    QueryFilter filter;
    const btCollisionObject* query;
    bool firstOnly;
    std::vector<Collider*> hits;
};

} // namespace

// A ray through the broadphase: boxes and spheres are met directly (a slab or sphere test in the
// shape's own space), every other shape through Bullet's own ray test. A ray that starts inside a box or
// sphere does not hit it.
class RayQuery : public btBroadphaseRayCallback {
public:
    RayQuery(const btVector3& from, const btVector3& to, QueryFilter filter,
             btCollisionWorld::RayResultCallback& out)
        : from_(from), to_(to), filter_(filter), out_(out) {
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter_.accepts(proxyOf(o))) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        const btTransform& t = o->getWorldTransform();
        switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            const btVector3 a = t.invXform(from_), b = t.invXform(to_);
            if (btFabs(a.x()) <= half.x() && btFabs(a.y()) <= half.y() && btFabs(a.z()) <= half.z())
                return true;
            btScalar fraction = out_.m_closestHitFraction;
            btVector3 normal;
            // Bullet's slab test gives the normal pointing into the face it enters.
            if (btRayAabb(a, b, -half, half, fraction, normal)) report(o, fraction, t.getBasis() * -normal);
            return true;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
            const btVector3 d = to_ - from_, m = from_ - t.getOrigin();
            const btScalar c = m.length2() - r * r;
            if (c <= 0.0f) return true; // starts inside
            const btScalar a = d.length2(), b = m.dot(d);
            const btScalar disc = b * b - a * c;
            if (b > 0.0f || disc < 0.0f || a <= 0.0f) return true;
            const btScalar fraction = (-b - btSqrt(disc)) / a;
            if (fraction <= out_.m_closestHitFraction) report(o, fraction, (m + d * fraction) / r);
            return true;
        }
        default: {
            const btTransform a(btQuaternion::getIdentity(), from_), b(btQuaternion::getIdentity(), to_);
            btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(o), shape, t, out_);
            return true;
        }
        }
    }

    const btVector3& from() const { return from_; }
    const btVector3& to() const { return to_; }

private:
    void report(const btCollisionObject* o, btScalar fraction, const btVector3& normal) {
        btCollisionWorld::LocalRayResult r(o, nullptr, normal, fraction);
        out_.addSingleResult(r, true);
    }

    btVector3 from_, to_;
    QueryFilter filter_;
    btCollisionWorld::RayResultCallback& out_;
};

// Pairs of colliders whose objects need contacts at all: not parts of one body, not two static or
// two non-dynamic solids, layers that collide, not ignored.
class PhysicsWorld::PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& w) : world_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysicsProxy* a = proxyOf(p0);
        const PhysicsProxy* b = proxyOf(p1);
        return a && b && world_.passes(*a, *b);
    }

private:
    const PhysicsWorld& world_;
};

struct PhysicsWorld::Pair {
    uint64_t a = 0, b = 0; // the colliders' serials, a < b: the order of their creation
    uint64_t enableA = 0, enableB = 0;
    bool trigger = false;
    Ref<Collider> ca, cb;
    const btPersistentManifold* manifold = nullptr; // this step's
    bool aIsBody0 = true;

    auto key() const { return std::tie(a, b, trigger, enableA, enableB); }
    bool operator<(const Pair& o) const { return key() < o.key(); }
    bool operator==(const Pair& o) const { return key() == o.key(); }
};

// Rays walk the broadphase's own trees here: Bullet's walk (built thread-safe) allocates and clears a
// fresh stack for every ray, and its box test is slower than this one.
struct PhysicsWorld::RayStack {
    std::vector<const btDbvtNode*> nodes;
};

template <class Query> void PhysicsWorld::traceRay(Query& query) {
    const btVector3& o = query.from();
    const btVector3& inv = query.m_rayDirectionInverse;
    const float length = query.m_lambda_max;
    // The ray meets a box when the spans of distance along it inside the three slabs overlap in 0..length.
    auto meets = [&](const btDbvtNode* n) {
        const btVector3& lo = n->volume.Mins();
        const btVector3& hi = n->volume.Maxs();
        float near = 0.0f, far = length;
        for (int a = 0; a < 3; ++a) {
            const float t0 = (lo[a] - o[a]) * inv[a], t1 = (hi[a] - o[a]) * inv[a];
            near = std::max(near, std::min(t0, t1));
            far = std::min(far, std::max(t0, t1));
        }
        return near <= far;
    };
    std::vector<const btDbvtNode*>& stack = rayStack_->nodes;
    for (btDbvt& tree : broadphase_->m_sets) {
        if (!tree.m_root) continue;
        stack.clear();
        stack.push_back(tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* n = stack.back();
            stack.pop_back();
            if (!meets(n)) continue;
            if (n->isinternal()) {
                stack.push_back(n->childs[0]);
                stack.push_back(n->childs[1]);
            } else {
                query.process(static_cast<const btBroadphaseProxy*>(n->data));
            }
        }
    }
}

struct PhysicsWorld::ContactEvent {
    int kind;
    Ref<Collider> a, b;
    Collision forA, forB;
};

PhysicsWorld& PhysicsWorld::get() {
    return Systems::get<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    capsuleBox_ = std::make_unique<CapsuleBoxAlgorithm::CreateFunc>();
    boxCapsule_ = std::make_unique<CapsuleBoxAlgorithm::CreateFunc>();
    boxCapsule_->m_swapped = true;
    dispatcher_->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, capsuleBox_.get());
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, boxCapsule_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(toBt(gravity_));
    // Objects that did not move keep their boxes: statics are moved only when code moves them.
    world_->setForceUpdateAllAabbs(false);
    // A moving object's box in the broadphase reaches ahead along its motion, so that it is not put
    // back into the tree at every step.
    broadphase_->setVelocityPrediction(kPrediction);
    filter_ = std::make_unique<PairFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    rayStack_ = std::make_unique<RayStack>();
    querySphere_ = std::make_unique<btSphereShape>(1.0f);
    queryObject_ = std::make_unique<btCollisionObject>();
    queryObject_->setCollisionShape(querySphere_.get());
    gContactAddedCallback = &combineMaterials;
    masks_.fill(0xffffffffu);
}

PhysicsWorld::~PhysicsWorld() {
    // Components unregister themselves as the world of objects is cleared first; whatever is left
    // goes out of the simulation before it is destroyed.
    for (Rigidbody* b : bodies_)
        if (b->body_ && b->inWorld_) world_->removeRigidBody(b->body_.get());
    for (Collider* c : own_)
        if (c->own_) world_->removeCollisionObject(c->own_.get());
    if (gContactAddedCallback == &combineMaterials) gContactAddedCallback = nullptr;
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) {
    const PhysicsProxy* p = proxyOf(object);
    if (!p) return nullptr;
    if (p->collider) return p->collider;
    const Rigidbody* b = p->body;
    if (!b || b->colliders_.empty()) return nullptr;
    if (b->compound_ && childIndex >= 0 && childIndex < static_cast<int>(b->colliders_.size()))
        return b->colliders_[static_cast<size_t>(childIndex)];
    return b->colliders_.front();
}

bool PhysicsWorld::passes(const PhysicsProxy& a, const PhysicsProxy& b) const {
    using Kind = PhysicsProxy::Kind;
    if (a.body && a.body == b.body) return false;
    if (a.kind == Kind::Static && b.kind == Kind::Static) return false;
    if (!a.trigger && !b.trigger && a.kind != Kind::Dynamic && b.kind != Kind::Dynamic) return false;
    if (!layersCollide(a.layer, b.layer)) return false;
    return ignored_.empty() || !bodyIgnores(a, b);
}

bool PhysicsWorld::bodyIgnores(const PhysicsProxy& a, const PhysicsProxy& b) const {
    auto collidersOf = [](const PhysicsProxy& p, Collider* const*& begin, size_t& n) {
        if (p.collider) {
            begin = &p.collider;
            n = 1;
        } else {
            begin = p.body->colliders_.data();
            n = p.body->colliders_.size();
        }
    };
    Collider* const* ca;
    Collider* const* cb;
    size_t na, nb;
    collidersOf(a, ca, na);
    collidersOf(b, cb, nb);
    for (size_t i = 0; i < na; ++i)
        for (size_t j = 0; j < nb; ++j)
            if (ignoresCollision(*ca[i], *cb[j])) return true;
    return false;
}

void PhysicsWorld::refreshMatrix() {
    // The first time the project's layers file is read; after that only the engine's table is looked at.
    const LayerTable& layers = matrixRevision_ == ~0ull ? LayerTable::current() : Systems::get<LayerTable>();
    if (layers.revision() == matrixRevision_) return;
    const bool first = matrixRevision_ == ~0ull;
    matrixRevision_ = layers.revision();
    for (int i = 0; i < 32; ++i)
        masks_[static_cast<size_t>(i)] = layers.collisionMask(i);
    if (first) return;
    // Pairs are filtered when they form: every object forms them again under the new matrix.
    for (Collider* c : own_)
        world_->refreshBroadphaseProxy(c->own_.get());
    for (Rigidbody* b : bodies_)
        if (b->inWorld_) world_->refreshBroadphaseProxy(b->body_.get());
}

// --- registration --------------------------------------------------------------------------------

namespace {
Rigidbody* nearestBody(Object& o) {
    for (Object* cur = &o; cur; cur = cur->parent())
        for (auto& comp : cur->components())
            if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->isActiveAndEnabled()) return b;
    return nullptr;
}
} // namespace

void PhysicsWorld::shapeWorldPose(const Collider& c, glm::vec3& position, glm::quat& rotation) const {
    glm::vec3 p, s;
    glm::quat r;
    readPose(c.object(), p, r, s);
    if (c.upright_) {
        position = p + r * (c.center_ * s);
        rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    } else {
        position = p + r * (c.center_ * s);
        rotation = r;
    }
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.registered_) return;
    refreshMatrix();
    c.registered_ = true;
    glm::vec3 p, s;
    glm::quat r;
    readPose(c.object(), p, r, s);
    c.shapeScale_ = s;
    c.shape_ = c.makeShape(s);
    Rigidbody* body = c.joinsBodies() ? nearestBody(c.object()) : nullptr;
    c.body_ = body;
    c.childIndex_ = -1;
    if (!c.shape_) return; // nothing to collide with
    if (body && !c.isTrigger_) {
        c.childIndex_ = static_cast<int>(body->colliders_.size());
        body->colliders_.push_back(&c);
        if (!body->batching_) body->rebuildShape();
        return;
    }
    if (body) body->triggers_.push_back(&c);
    placeOwn(c);
}

void PhysicsWorld::placeOwn(Collider& c) {
    using Kind = PhysicsProxy::Kind;
    Object& o = c.object();
    PhysicsProxy& px = c.proxy_;
    px = PhysicsProxy{};
    px.kind = c.upright_ ? Kind::Kinematic
              : c.body_  ? (c.body_->isKinematic() ? Kind::Kinematic : Kind::Dynamic)
                         : Kind::Static;
    px.trigger = c.isTrigger_;
    px.layer = o.layer;
    px.collider = &c;
    px.body = c.body_;
    readPose(o, px.position, px.rotation, px.scale);

    c.own_ = std::make_unique<btCollisionObject>();
    btCollisionObject& obj = *c.own_;
    obj.setCollisionShape(c.shape_.get());
    glm::vec3 wp;
    glm::quat wr;
    shapeWorldPose(c, wp, wr);
    obj.setWorldTransform(bullet::pose(wp, wr));
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags |= px.kind == Kind::Static ? btCollisionObject::CF_STATIC_OBJECT
                                     : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj.setCollisionFlags(flags);
    obj.setFriction(c.material_.friction);
    obj.setRestitution(c.material_.bounciness);
    // Static objects are only moved by code: their boxes are updated then, not every step.
    obj.forceActivationState(px.kind == Kind::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    obj.setUserPointer(&px);
    c.slot_ = static_cast<int>(own_.size());
    own_.push_back(&c);
    world_->addCollisionObject(&obj, 1, -1);
    if (px.kind == Kind::Static) {
        ++staticsAdded_;
        quietSteps_ = 0;
    }
}

void PhysicsWorld::removeCollider(Collider& c, bool forget) {
    if (forget) purgeIgnores(c);
    if (!c.registered_) return;
    c.registered_ = false;
    Rigidbody* body = c.body_;
    if (c.childIndex_ >= 0 && body) {
        auto& list = body->colliders_;
        list.erase(list.begin() + c.childIndex_);
        for (size_t i = static_cast<size_t>(c.childIndex_); i < list.size(); ++i)
            list[i]->childIndex_ = static_cast<int>(i);
        c.childIndex_ = -1;
        // The body lets go of the shape before it is freed.
        if (!body->batching_) body->rebuildShape();
    } else {
        if (body) {
            auto& t = body->triggers_;
            t.erase(std::remove(t.begin(), t.end(), &c), t.end());
        }
        if (c.own_) {
            world_->removeCollisionObject(c.own_.get());
            const size_t slot = static_cast<size_t>(c.slot_);
            own_[slot] = own_.back();
            own_[slot]->slot_ = static_cast<int>(slot);
            own_.pop_back();
            c.slot_ = -1;
            c.own_.reset();
        }
    }
    c.body_ = nullptr;
    c.shape_.reset();
}

void PhysicsWorld::materialChanged(Collider& c) {
    if (btCollisionObject* o = objectOf(c); o && o->getBroadphaseHandle())
        world_->getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), dispatcher_.get());
}

void PhysicsWorld::refreshCollider(Collider& c) {
    if (!c.registered_) return;
    removeCollider(c, false);
    addCollider(c);
}

void PhysicsWorld::addBody(Rigidbody& b) {
    if (b.body_) return;
    refreshMatrix();
    Object& o = b.object();
    b.proxy_ = PhysicsProxy{};
    b.proxy_.kind = b.isKinematic_ ? PhysicsProxy::Kind::Kinematic : PhysicsProxy::Kind::Dynamic;
    b.proxy_.layer = o.layer;
    b.proxy_.body = &b;
    readPose(o, b.proxy_.position, b.proxy_.rotation, b.proxy_.scale);
    if (!b.empty_) b.empty_ = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, b.empty_.get());
    b.body_ = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body_;
    const btTransform t = bullet::pose(b.proxy_.position, b.proxy_.rotation);
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    body.setUserPointer(&b.proxy_);
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    b.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);

    // The colliders below that are now nearer to this body than to any other come over to it.
    b.batching_ = true;
    std::vector<Collider*> found;
    std::vector<Object*> stack{&o};
    while (!stack.empty()) {
        Object* cur = stack.back();
        stack.pop_back();
        for (auto& comp : cur->components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->registered_ && c->joinsBodies())
                found.push_back(c);
        for (size_t i = cur->childCount(); i-- > 0;) {
            Object* ch = cur->child(i);
            if (ch->activeInHierarchy() && !ch->getComponent<Rigidbody>()) stack.push_back(ch);
        }
    }
    for (Collider* c : found) {
        removeCollider(*c, false);
        addCollider(*c);
    }
    b.batching_ = false;
    body.setLinearVelocity(toBt(b.velocity_) * body.getLinearFactor());
    body.setAngularVelocity(toBt(b.angularVelocity_));
    b.rebuildShape();
    body.setLinearVelocity(toBt(b.velocity_) * body.getLinearFactor());
    body.setAngularVelocity(toBt(b.angularVelocity_) * body.getAngularFactor());
}

void PhysicsWorld::removeBody(Rigidbody& b) {
    if (!b.body_) return;
    b.velocity_ = toGlm(b.body_->getLinearVelocity());
    b.angularVelocity_ = toGlm(b.body_->getAngularVelocity());
    if (b.inWorld_) world_->removeRigidBody(b.body_.get());
    b.inWorld_ = false;
    b.body_->setCollisionShape(b.empty_.get());
    b.compound_.reset();
    b.batching_ = true;
    std::vector<Collider*> moving = b.colliders_;
    moving.insert(moving.end(), b.triggers_.begin(), b.triggers_.end());
    for (Collider* c : moving)
        removeCollider(*c, false);
    b.colliders_.clear();
    b.triggers_.clear();
    const size_t slot = static_cast<size_t>(b.slot_);
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = static_cast<int>(slot);
    bodies_.pop_back();
    b.slot_ = -1;
    b.body_.reset();
    b.batching_ = false;
    b.movePosition_.reset();
    b.moveRotation_.reset();
    // They belong to the next body up now, or stand alone.
    for (Collider* c : moving)
        if (c->isActiveAndEnabled() && c->object().activeInHierarchy()) addCollider(*c);
}

void PhysicsWorld::refreshBody(Rigidbody& b) {
    if (!b.body_) return;
    removeBody(b);
    addBody(b);
}

// --- collision switches ----------------------------------------------------------------------------

namespace {
std::pair<uint64_t, uint64_t> ignoreKey(const Collider& a, const Collider& b) {
    const uint64_t x = a.handleSerial(), y = b.handleSerial();
    return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}
} // namespace

btCollisionObject* PhysicsWorld::objectOf(const Collider& c) {
    if (!c.registered_) return nullptr;
    if (c.childIndex_ >= 0 && c.body_) return c.body_->body_.get();
    return c.own_.get();
}

void PhysicsWorld::setIgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    const auto key = ignoreKey(a, b);
    btCollisionObject* oa = objectOf(a);
    btCollisionObject* ob = objectOf(b);
    if (ignore) {
        if (!ignored_.insert(key).second) return;
        // The pair goes at once; the filter keeps it from forming again.
        if (oa && ob && oa->getBroadphaseHandle() && ob->getBroadphaseHandle())
            world_->getPairCache()->removeOverlappingPair(oa->getBroadphaseHandle(),
                                                          ob->getBroadphaseHandle(), dispatcher_.get());
    } else {
        if (ignored_.erase(key) == 0) return;
        if (oa && oa->getBroadphaseHandle()) world_->refreshBroadphaseProxy(oa);
    }
}

bool PhysicsWorld::ignoresCollision(const Collider& a, const Collider& b) const {
    return ignored_.count(ignoreKey(a, b)) > 0;
}

void PhysicsWorld::purgeIgnores(const Collider& c) {
    if (ignored_.empty()) return;
    const uint64_t s = c.handleSerial();
    for (auto it = ignored_.begin(); it != ignored_.end();)
        it = (it->first == s || it->second == s) ? ignored_.erase(it) : std::next(it);
}

std::vector<const Collider*> PhysicsWorld::staticColliders() const {
    std::vector<const Collider*> out;
    for (const Collider* c : own_)
        if (c->proxy_.kind == PhysicsProxy::Kind::Static && !c->isTrigger_) out.push_back(c);
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->handleSerial() < b->handleSerial(); });
    return out;
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    world_->setGravity(toBt(gravity));
    for (Rigidbody* b : bodies_)
        b->applySettings();
}

// --- the step --------------------------------------------------------------------------------------

void PhysicsWorld::syncBody(Rigidbody& b, float dt) {
    btRigidBody& body = *b.body_;
    Object& o = b.object();
    PhysicsProxy& px = b.proxy_;
    glm::vec3 p, s;
    glm::quat r;
    readPose(o, p, r, s);
    if (o.layer != px.layer) {
        px.layer = o.layer;
        if (b.inWorld_) world_->refreshBroadphaseProxy(&body);
    }
    const bool moved = !samePose(px, p, r);
    if (moved || b.movePosition_ || b.moveRotation_) {
        if (moved) {
            px.position = p;
            px.rotation = r;
        }
        const btTransform now = body.getWorldTransform();
        const btVector3 origin = b.movePosition_ ? toBt(*b.movePosition_) : moved ? toBt(p) : now.getOrigin();
        const btQuaternion turn = b.moveRotation_ ? toBt(*b.moveRotation_)
                                  : moved         ? toBt(r)
                                                  : now.getRotation();
        const btTransform t(turn, origin);
        body.setWorldTransform(t);
        // A kinematic body keeps its last pose as the start of this step's sweep (Bullet takes its
        // velocity from the two); a dynamic one is placed.
        if (!b.isKinematic_) {
            body.setInterpolationWorldTransform(t);
            body.activate(true);
        }
    }
    if (b.compound_) {
        // Colliders on child objects follow their objects.
        const btTransform inv = body.getWorldTransform().inverse();
        for (size_t i = 0; i < b.colliders_.size(); ++i) {
            Collider* c = b.colliders_[i];
            if (&c->object() == &o) continue;
            glm::vec3 wp;
            glm::quat wr;
            shapeWorldPose(*c, wp, wr);
            const btTransform local = inv * bullet::pose(wp, wr);
            const btTransform& had = b.compound_->getChildTransform(static_cast<int>(i));
            if (!(local.getOrigin() == had.getOrigin()) || !(local.getBasis() == had.getBasis()))
                b.compound_->updateChildTransform(static_cast<int>(i), local, i + 1 == b.colliders_.size());
        }
    }
    if (dt > 0.0f && b.angularAcceleration_ != glm::vec3(0.0f)) {
        body.setAngularVelocity(body.getAngularVelocity() +
                                toBt(b.angularAcceleration_ * dt) * body.getAngularFactor());
        b.angularAcceleration_ = glm::vec3(0.0f);
        body.activate();
    }
    b.stepVelocity_ = toGlm(body.getLinearVelocity());
}

bool PhysicsWorld::syncOwn(Collider& c) {
    PhysicsProxy& px = c.proxy_;
    Object& o = c.object();
    if (rootUnmoved(o, px)) return false;
    btCollisionObject& obj = *c.own_;
    glm::vec3 p, s;
    glm::quat r;
    readPose(o, p, r, s);
    if (o.layer != px.layer) {
        px.layer = o.layer;
        world_->refreshBroadphaseProxy(&obj);
    }
    if (s != px.scale) return true; // a new shape: put back by the caller
    if (samePose(px, p, r)) return false;
    px.position = p;
    px.rotation = r;
    glm::vec3 wp;
    glm::quat wr;
    shapeWorldPose(c, wp, wr);
    obj.setWorldTransform(bullet::pose(wp, wr));
    world_->updateSingleAabb(&obj);
    return false;
}

void PhysicsWorld::syncTransforms() {
    syncAll(0.0f);
}

void PhysicsWorld::syncAll(float dt) {
    // A changed scale means new shapes: those colliders are put back after the walk.
    std::vector<Collider*> rescaled;
    auto scaleChanged = [](const Object& o, const glm::vec3& had) {
        return (o.parent() ? o.transform().lossyScale() : o.transform().localScale) != had;
    };
    for (Rigidbody* b : bodies_) {
        syncBody(*b, dt);
        for (Collider* c : b->colliders_)
            if (scaleChanged(c->object(), c->shapeScale_)) rescaled.push_back(c);
    }
    for (Collider* c : own_)
        if (syncOwn(*c)) rescaled.push_back(c);
    for (Collider* c : rescaled)
        refreshCollider(*c);
}

void PhysicsWorld::writeBack() {
    for (Rigidbody* b : bodies_) {
        btRigidBody& body = *b->body_;
        Object& o = b->object();
        Transform& t = o.transform();
        PhysicsProxy& px = b->proxy_;
        const bool moveTarget = b->movePosition_ || b->moveRotation_;
        b->movePosition_.reset();
        b->moveRotation_.reset();
        if (b->isKinematic_ ? !moveTarget : !body.isActive()) continue;
        const btTransform& w = body.getWorldTransform();
        const glm::vec3 p = toGlm(w.getOrigin());
        // A body that cannot turn keeps its transform's rotation exactly.
        const bool turns = b->isKinematic_ || !has(b->constraints_, RigidbodyConstraints::FreezeRotation);
        const glm::quat r = turns ? toGlm(w.getRotation()) : px.rotation;
        if (!o.parent()) {
            t.localPosition = p;
            t.localRotation = r;
            px.position = p;
            px.rotation = r;
        } else {
            t.setPosition(p);
            if (turns) t.setRotation(r);
            px.position = t.position();
            px.rotation = t.rotation();
        }
    }
}

void PhysicsWorld::step(float dt) {
    ++stats_.steps;
    if (own_.empty() && bodies_.empty() && touching_.empty()) return;
    refreshMatrix();
    // Static colliders added one by one (a scene that loads) leave the broadphase's tree lopsided, and
    // queries slow: once they have settled into its tree of resting objects, it is balanced again.
    if (staticsAdded_ >= kRebalanceAfter && ++quietSteps_ > kSettleSteps) {
        broadphase_->optimize();
        staticsAdded_ = 0;
    }
    syncAll(dt);
    world_->stepSimulation(dt, 0, dt);
    writeBack();
    gatherContacts();
}

// --- contacts -------------------------------------------------------------------------------------

void PhysicsWorld::gatherContacts() {
    std::vector<Pair> now;
    now.reserve(touching_.size() + 8);
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        float closest = m->getContactPoint(0).getDistance();
        for (int j = 1; j < points; ++j)
            closest = std::min(closest, m->getContactPoint(j).getDistance());
        if (closest > kTouchDistance) continue;
        Collider* c0 = colliderOf(m->getBody0(), m->getContactPoint(0).m_index0);
        Collider* c1 = colliderOf(m->getBody1(), m->getContactPoint(0).m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        Pair p;
        p.trigger = c0->isTrigger_ || c1->isTrigger_;
        p.manifold = m;
        p.aIsBody0 = c0->handleSerial() < c1->handleSerial();
        Collider* a = p.aIsBody0 ? c0 : c1;
        Collider* b = p.aIsBody0 ? c1 : c0;
        p.a = a->handleSerial();
        p.b = b->handleSerial();
        p.enableA = a->enableId_;
        p.enableB = b->enableId_;
        p.ca.reset(a);
        p.cb.reset(b);
        now.push_back(std::move(p));
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    // The difference from the last step, in key order.
    std::vector<ContactEvent> events;
    auto velocityAtStep = [](const Collider* c) {
        const Rigidbody* b = c ? c->body_ : nullptr;
        if (!b) return glm::vec3(0.0f);
        return b->isKinematic_ ? toGlm(b->body_->getLinearVelocity()) : b->stepVelocity_;
    };
    auto collisionFor = [&velocityAtStep](const Pair& p, bool forA) {
        Collision c;
        c.collider = forA ? p.cb : p.ca;
        if (Collider* other = c.collider.get()) c.rigidbody.reset(other->attachedRigidbody());
        const Collider* self = forA ? p.ca.get() : p.cb.get();
        c.relativeVelocity = velocityAtStep(c.collider.get()) - velocityAtStep(self);
        if (p.manifold) {
            // Bullet's normal points from body 1 to body 0.
            const bool selfIsBody0 = forA == p.aIsBody0;
            for (int i = 0; i < p.manifold->getNumContacts(); ++i) {
                const btManifoldPoint& mp = p.manifold->getContactPoint(i);
                const glm::vec3 n = toGlm(mp.m_normalWorldOnB);
                c.contacts.push_back(
                    {(toGlm(mp.getPositionWorldOnA()) + toGlm(mp.getPositionWorldOnB())) * 0.5f,
                     selfIsBody0 ? n : -n, mp.getDistance()});
            }
        }
        return c;
    };
    auto stillThere = [](const Pair& p) {
        const Collider* a = p.ca.get();
        const Collider* b = p.cb.get();
        return a && b && a->registered_ && b->registered_ && a->enableId_ == p.enableA &&
               b->enableId_ == p.enableB;
    };
    size_t i = 0, j = 0;
    while (i < touching_.size() || j < now.size()) {
        const bool takeOld = j == now.size() || (i < touching_.size() && touching_[i] < now[j]);
        const bool both = i < touching_.size() && j < now.size() && touching_[i] == now[j];
        if (both) {
            if (now[j].trigger) events.push_back({TriggerStay, now[j].ca, now[j].cb, {}, {}});
            ++i;
            ++j;
        } else if (takeOld) {
            const Pair& p = touching_[i++];
            if (stillThere(p)) {
                ContactEvent e{p.trigger ? TriggerExit : CollisionExit, p.ca, p.cb, {}, {}};
                if (!p.trigger) {
                    Pair gone = p;
                    gone.manifold = nullptr;
                    e.forA = collisionFor(gone, true);
                    e.forB = collisionFor(gone, false);
                }
                events.push_back(std::move(e));
            }
        } else {
            const Pair& p = now[j++];
            ContactEvent e{p.trigger ? TriggerEnter : CollisionEnter, p.ca, p.cb, {}, {}};
            if (!p.trigger) {
                e.forA = collisionFor(p, true);
                e.forB = collisionFor(p, false);
            }
            events.push_back(std::move(e));
        }
    }
    for (Pair& p : now)
        p.manifold = nullptr; // gone by the next step
    touching_ = std::move(now);
    deliver(events);
}

void PhysicsWorld::deliver(std::vector<ContactEvent>& events) {
    // A collider that an earlier handler switched off hears nothing more, and nobody hears of it.
    auto live = [](const Ref<Collider>& a, const Ref<Collider>& b) {
        return a && b && a->registered_ && b->registered_;
    };
    for (ContactEvent& e : events) {
        if (!live(e.a, e.b)) continue;
        send(e.a, e.b, e.kind, &e.forA);
        if (!live(e.a, e.b)) continue;
        send(e.b, e.a, e.kind, &e.forB);
    }
}

void PhysicsWorld::send(const Ref<Collider>& self, const Ref<Collider>& other, int kind,
                        const Collision* collision) {
    Collider* s = self.get();
    if (!s || !other) return;
    Ref<Object> targets[2] = {Ref<Object>(&s->object()), {}};
    if (Rigidbody* b = s->attachedRigidbody(); b && &b->object() != &s->object())
        targets[1].reset(&b->object());
    for (const Ref<Object>& target : targets) {
        for (size_t i = 0;; ++i) {
            Object* o = target.get();
            Collider* oc = other.get();
            if (!o || !oc || i >= o->components().size()) break;
            Component* c = o->components()[i].get();
            if (!(c->entryMask() & Behaviour::kContacts) || !c->isActiveAndEnabled()) continue;
            auto* b = dynamic_cast<Behaviour*>(c);
            if (!b) continue;
            switch (kind) {
            case TriggerEnter:
                b->onTriggerEnter(*oc);
                break;
            case TriggerStay:
                b->onTriggerStay(*oc);
                break;
            case TriggerExit:
                b->onTriggerExit(*oc);
                break;
            case CollisionEnter:
                b->onCollisionEnter(*collision);
                break;
            case CollisionExit:
                b->onCollisionExit(*collision);
                break;
            }
        }
    }
}

// --- the debug picture -------------------------------------------------------------------------------

namespace {
// Collects the outlines Bullet draws of shapes.
class OutlineCollector : public btIDebugDraw {
public:
    explicit OutlineCollector(std::vector<DebugSegment>& out) : out_(out) {}
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) override {
        out_.push_back({toGlm(from), toGlm(to), glm::vec4(toGlm(colour), 1.0f)});
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int) override {}
    int getDebugMode() const override { return DBG_DrawWireframe; }

private:
    std::vector<DebugSegment>& out_;
};
} // namespace

void PhysicsWorld::setDebugDrawing(bool on) {
    debugDrawing_ = on;
    if (!on) debugRays_.clear();
}

void PhysicsWorld::debugLines(std::vector<DebugSegment>& out) {
    OutlineCollector collector(out);
    world_->setDebugDrawer(&collector);
    auto outline = [&](const btCollisionObject& o, const btVector3& colour) {
        world_->debugDrawObject(o.getWorldTransform(), o.getCollisionShape(), colour);
    };
    for (const Rigidbody* b : bodies_) {
        if (!b->inWorld_ || b->colliders_.empty()) continue;
        outline(*b->body_, b->isKinematic_        ? btVector3(0.3f, 0.5f, 1.0f)
                           : b->body_->isActive() ? btVector3(1.0f, 0.55f, 0.1f)
                                                  : btVector3(0.3f, 0.8f, 0.3f));
    }
    for (const Collider* c : own_)
        outline(*c->own_, c->isTrigger_ ? btVector3(1.0f, 0.9f, 0.2f)
                          : c->upright_ ? btVector3(0.2f, 0.9f, 0.9f)
                                        : btVector3(0.6f, 0.6f, 0.6f));
    world_->setDebugDrawer(nullptr);
    for (const DebugRay& r : debugRays_) {
        out.push_back({r.from, r.to, r.hit ? glm::vec4(1.0f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.35f)});
        if (r.hit) out.push_back({r.to, r.to + r.normal * 0.3f, glm::vec4(1.0f, 0.2f, 0.2f, 1.0f)});
    }
    debugRays_.clear();
}

// --- queries --------------------------------------------------------------------------------------

namespace {
bool triggersWanted(QueryTriggerInteraction q, bool global) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && global);
}
bool rayEnds(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, btVector3& from,
             btVector3& to, float& length) {
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(len)) return false;
    length = std::min(maxDistance, 1e6f);
    from = toBt(origin);
    to = toBt(origin + direction / len * length);
    return true;
}
} // namespace

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t mask, QueryTriggerInteraction triggers, RaycastHit* hit) {
    ++stats_.rayCasts;
    btVector3 from, to;
    float length;
    if (!rayEnds(origin, direction, maxDistance, from, to, length)) return false;
    const QueryFilter filter{mask, triggersWanted(triggers, queriesHitTriggers)};
    ClosestRay cb(filter);
    RayQuery query(from, to, filter, cb);
    traceRay(query);
    Collider* c = cb.hasHit() ? colliderOf(cb.m_collisionObject, cb.child) : nullptr;
    if (debugDrawing_ && debugRays_.size() < kDebugRays)
        debugRays_.push_back({toGlm(from), toGlm(c ? from.lerp(to, cb.m_closestHitFraction) : to),
                              toGlm(cb.normal), c != nullptr});
    if (!c) return false;
    ++stats_.rayHits;
    if (hit) {
        hit->point = toGlm(from.lerp(to, cb.m_closestHitFraction));
        hit->normal = glm::normalize(toGlm(cb.normal));
        hit->distance = cb.m_closestHitFraction * length;
        hit->collider.reset(c);
    }
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, uint32_t mask,
                                                 QueryTriggerInteraction triggers) {
    ++stats_.rayCasts;
    std::vector<RaycastHit> out;
    btVector3 from, to;
    float length;
    if (!rayEnds(origin, direction, maxDistance, from, to, length)) return out;
    const QueryFilter filter{mask, triggersWanted(triggers, queriesHitTriggers)};
    AllRays cb(filter);
    RayQuery query(from, to, filter, cb);
    traceRay(query);
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const AllRays::Hit& a, const AllRays::Hit& b) { return a.fraction < b.fraction; });
    for (const AllRays::Hit& h : cb.hits) {
        Collider* c = colliderOf(h.object, h.child);
        if (!c) continue;
        RaycastHit r;
        r.point = toGlm(from.lerp(to, h.fraction));
        r.normal = glm::normalize(toGlm(h.normal));
        r.distance = h.fraction * length;
        r.collider.reset(c);
        out.push_back(std::move(r));
    }
    if (!out.empty()) ++stats_.rayHits;
    return out;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, uint32_t mask,
                                                   QueryTriggerInteraction triggers, bool firstOnly) {
    if (!(radius > 0.0f)) return {};
    querySphere_->setUnscaledRadius(radius);
    queryObject_->setWorldTransform(bullet::pose(center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
    Overlaps cb({mask, triggersWanted(triggers, queriesHitTriggers)}, queryObject_.get(), firstOnly);
    world_->contactTest(queryObject_.get(), cb);
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const Collider* a, const Collider* b) { return a->handleSerial() < b->handleSerial(); });
    return cb.hits;
}

std::vector<Collider*> PhysicsWorld::overlapCapsule(const glm::vec3& point0, const glm::vec3& point1,
                                                    float radius, uint32_t mask,
                                                    QueryTriggerInteraction triggers, bool firstOnly) {
    if (!(radius > 0.0f)) return {};
    const glm::vec3 axis = point1 - point0;
    const float length = glm::length(axis);
    if (length < 1e-6f) return overlapSphere(point0, radius, mask, triggers, firstOnly);
    // Bullet's capsule lies along its own Y axis: turned onto the axis between the two centres.
    btCapsuleShape shape(radius, length);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    const glm::quat turn = glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), axis / length);
    probe.setWorldTransform(bullet::pose((point0 + point1) * 0.5f, turn));
    Overlaps cb({mask, triggersWanted(triggers, queriesHitTriggers)}, &probe, firstOnly);
    world_->contactTest(&probe, cb);
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const Collider* a, const Collider* b) { return a->handleSerial() < b->handleSerial(); });
    return cb.hits;
}

} // namespace engine
