#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Behaviour.h"
#include "engine/core/BodyTree.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Object.h"
#include "engine/core/Systems.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleBoxAlgorithm.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/ContactReport.h"
#include "engine/physics/PhysicsOutlines.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using bullet::toBt;
using bullet::toGlm;

namespace {

// The broadphase is balanced again at the step after this many static colliders came (and at least a
// quarter of those it held), so that a scene's load pays for it, not its frames.
constexpr int kRebalanceAfter = 32;
// Its trees are split top-down down to groups of this many, which are paired up bottom-up (cheaper
// than Bullet's default of 128, for trees as good for rays).
constexpr int kBottomUpLeaves = 16;
constexpr float kPrediction = 0.5f; // of the box's half size
constexpr int kPooledContacts = 256;

// The transform's world pose.
void readPose(const Object& o, glm::vec3& p, glm::quat& r, glm::vec3& s) {
    const Transform& t = o.transform();
    p = t.position();
    r = t.rotation();
    s = t.lossyScale();
}

// The comparison is exact on purpose: writeBack() stores in the proxy the very values the
// transform holds, so any difference means that code moved the object.
bool samePose(const PhysicsProxy& c, const glm::vec3& p, const glm::quat& r) {
    return c.position == p && c.rotation.x == r.x && c.rotation.y == r.y && c.rotation.z == r.z &&
           c.rotation.w == r.w;
}

const PhysicsMaterial& materialOf(const btCollisionObject* o, int index) {
    // Static because a reference to it is returned.
    static const PhysicsMaterial fallback;
    const Collider* c = PhysicsWorld::colliderOf(o, index);
    return c ? c->material() : fallback;
}

// Where two colliders touch, their frictions and bouncinesses are averaged.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    const PhysicsMaterial& a = materialOf(w0->getCollisionObject(), index0);
    const PhysicsMaterial& b = materialOf(w1->getCollisionObject(), index1);
    // Bullet calls this as a contact point is added, so the values stay with that point: frictions
    // 0.6 and 0.2 give 0.4. materialChanged() throws the points away to have them worked out
    // again.
    cp.m_combinedFriction = (a.friction + b.friction) * 0.5f;
    cp.m_combinedRestitution = (a.bounciness + b.bounciness) * 0.5f;
    return true;
}

} // namespace

PhysicsWorld& PhysicsWorld::get() {
    return Systems::get<PhysicsWorld>();
}

const PhysicsProxy* PhysicsWorld::proxyOf(const btCollisionObject* o) {
    return o ? static_cast<const PhysicsProxy*>(o->getUserPointer()) : nullptr;
}

const PhysicsProxy* PhysicsWorld::proxyOf(const btBroadphaseProxy* p) {
    return proxyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

PhysicsWorld::PhysicsWorld() {
    // Pools for a game's worth of contacts (more are allocated one by one): Bullet's default of 4096
    // of each costs every start a few megabytes cleared.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kPooledContacts;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kPooledContacts;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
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
    filter_ = std::make_unique<CollisionFilter>();
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    queries_ = std::make_unique<PhysicsQueries>(*world_, *broadphase_);
    contacts_ = std::make_unique<ContactReport>();
    gContactAddedCallback = &combineMaterials;
}

PhysicsWorld::~PhysicsWorld() {
    // Components unregister themselves as the world of objects is cleared first; whatever is left
    // goes out of the simulation before it is destroyed.
    for (Rigidbody* b : bodies_)
        if (b->body_ && b->inWorld_) world_->removeRigidBody(b->body_.get());
    for (Collider* c : own_)
        if (c->own_) {
            moved_.unwatch(c->object().transform());
            takeOut(*c);
        }
    if (gContactAddedCallback == &combineMaterials) gContactAddedCallback = nullptr;
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) {
    const PhysicsProxy* p = proxyOf(object);
    if (!p) return nullptr;
    if (p->collider) return p->collider;
    const Rigidbody* b = p->body;
    if (!b || b->colliders_.empty()) return nullptr;
    // The children of the compound have the same order as colliders_, so child 2 is colliders_[2].
    // A child of -1, or a body whose single shape is used directly, falls through to the first
    // collider.
    if (b->compound_ && childIndex >= 0 && childIndex < static_cast<int>(b->colliders_.size()))
        return b->colliders_[static_cast<size_t>(childIndex)];
    return b->colliders_.front();
}

bool PhysicsWorld::passes(const PhysicsProxy& a, const PhysicsProxy& b) const {
    return filter_->passes(a, b);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return filter_->layersCollide(a, b);
}

void PhysicsWorld::refreshMatrix() {
    if (!filter_->refreshMatrix()) return;
    // Pairs are filtered when they form: every object forms them again under the new matrix.
    for (Collider* c : own_)
        world_->refreshBroadphaseProxy(c->own_.get());
    for (Rigidbody* b : bodies_)
        if (b->inWorld_) world_->refreshBroadphaseProxy(b->body_.get());
}

// --- registration --------------------------------------------------------------------------------

void PhysicsWorld::shapeWorldPose(const Collider& c, glm::vec3& position, glm::quat& rotation) const {
    glm::vec3 p, s;
    glm::quat r;
    readPose(c.object(), p, r, s);
    // An upright shape keeps the world's axes, but its centre still turns with the object. The
    // centre is scaled before it is turned: centre (0,1,0) at scale 2 lies 2 units along the
    // object's own up axis.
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
    Rigidbody* body = c.joinsBodies() ? body_tree::nearestBody<Rigidbody>(c.object()) : nullptr;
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
    px.layer = o.layer();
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
    body_tree::addToSlots(own_, c, c.slot_);
    moved_.watch(o.transform());
    putIn(c);
    if (px.kind == Kind::Static) {
        ++staticsAdded_;
    }
}

// Static objects stand in the broadphase only: Bullet's own list is walked whole at every step (boxes,
// islands, activation), so static ones there would cost each step however far away they lie.
void PhysicsWorld::putIn(Collider& c) {
    btCollisionObject& obj = *c.own_;
    if (c.proxy_.kind != PhysicsProxy::Kind::Static) {
        world_->addCollisionObject(&obj, 1, -1);
        return;
    }
    ++statics_;
    btVector3 lo, hi;
    obj.getCollisionShape()->getAabb(obj.getWorldTransform(), lo, hi);
    obj.setBroadphaseHandle(broadphase_->createProxy(lo, hi, obj.getCollisionShape()->getShapeType(), &obj, 1,
                                                     -1, dispatcher_.get()));
}

void PhysicsWorld::takeOut(Collider& c) {
    btCollisionObject& obj = *c.own_;
    if (c.proxy_.kind != PhysicsProxy::Kind::Static) {
        world_->removeCollisionObject(&obj);
        return;
    }
    --statics_;
    if (btBroadphaseProxy* proxy = obj.getBroadphaseHandle()) {
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
        broadphase_->destroyProxy(proxy, dispatcher_.get());
        obj.setBroadphaseHandle(nullptr);
    }
}

void PhysicsWorld::removeCollider(Collider& c, bool forget) {
    if (forget) filter_->forget(c);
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
            moved_.unwatch(c.object().transform());
            takeOut(c);
            body_tree::removeFromSlots(own_, c.slot_, [](Collider& x) -> int& { return x.slot_; });
            c.own_.reset();
        }
    }
    c.body_ = nullptr;
    c.shape_.reset();
}

void PhysicsWorld::materialChanged(Collider& c) {
    // Existing contact points carry the old mixed values. Cleaning the pairs drops them, and the
    // next step adds new ones through combineMaterials(). For a collider that is part of a body,
    // this covers all pairs of the body.
    if (btCollisionObject* o = objectOf(c); o && o->getBroadphaseHandle())
        world_->getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), dispatcher_.get());
}

void PhysicsWorld::refreshCollider(Collider& c) {
    if (!c.registered_) return;
    // The ignored pairs are kept, as the collider is the same one to the game.
    removeCollider(c, false);
    addCollider(c);
}

void PhysicsWorld::addBody(Rigidbody& b) {
    if (b.body_) return;
    refreshMatrix();
    Object& o = b.object();
    b.proxy_ = PhysicsProxy{};
    b.proxy_.kind = b.isKinematic_ ? PhysicsProxy::Kind::Kinematic : PhysicsProxy::Kind::Dynamic;
    b.proxy_.layer = o.layer();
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
    body_tree::addToSlots(bodies_, b, b.slot_);

    // The colliders below that are now nearer to this body than to any other come over to it.
    b.batching_ = true;
    for (Collider* c : body_tree::collidersUnder<Collider, Rigidbody>(
             o, [](const Collider& c) { return c.registered_ && c.joinsBodies(); })) {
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
    body_tree::removeFromSlots(bodies_, b.slot_, [](Rigidbody& x) -> int& { return x.slot_; });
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
    // Motion and ignored pairs survive this, but waiting move targets do not.
    removeBody(b);
    addBody(b);
}

// --- collision switches ----------------------------------------------------------------------------

btCollisionObject* PhysicsWorld::objectOf(const Collider& c) {
    if (!c.registered_) return nullptr;
    // A solid on a body has no collision object of its own, so changes to its pairs go through the
    // body's.
    if (c.childIndex_ >= 0 && c.body_) return c.body_->body_.get();
    return c.own_.get();
}

void PhysicsWorld::setIgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b || !filter_->setIgnored(a, b, ignore)) return;
    btCollisionObject* oa = objectOf(a);
    btCollisionObject* ob = objectOf(b);
    if (ignore) {
        // The pair goes at once; the filter keeps it from forming again.
        if (oa && ob && oa->getBroadphaseHandle() && ob->getBroadphaseHandle())
            world_->getPairCache()->removeOverlappingPair(oa->getBroadphaseHandle(),
                                                          ob->getBroadphaseHandle(), dispatcher_.get());
    } else if (oa && oa->getBroadphaseHandle()) {
        world_->refreshBroadphaseProxy(oa);
    }
}

bool PhysicsWorld::ignoresCollision(const Collider& a, const Collider& b) const {
    return filter_->ignored(a, b);
}

std::vector<const Collider*> PhysicsWorld::staticColliders() const {
    std::vector<const Collider*> out;
    for (const Collider* c : own_)
        if (c->proxy_.kind == PhysicsProxy::Kind::Static && !c->isTrigger_) out.push_back(c);
    // own_ changes its order when colliders are removed; sorting by serial gives the same list for
    // the same scene.
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->handleSerial() < b->handleSerial(); });
    return out;
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    // Bullet also writes the new gravity into bodies already in the world, so the settings of the
    // bodies are applied again after it.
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
    if (o.layer() != px.layer) {
        px.layer = o.layer();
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
    btCollisionObject& obj = *c.own_;
    glm::vec3 p, s;
    glm::quat r;
    readPose(o, p, r, s);
    if (o.layer() != px.layer) {
        px.layer = o.layer();
        world_->refreshBroadphaseProxy(&obj);
    }
    if (s != px.scale) { // a new shape: put back by the caller
        if (px.kind == PhysicsProxy::Kind::Static) wakeAround(obj);
        return true;
    }
    if (samePose(px, p, r)) return false;
    px.position = p;
    px.rotation = r;
    glm::vec3 wp;
    glm::quat wr;
    shapeWorldPose(c, wp, wr);
    if (px.kind == PhysicsProxy::Kind::Static) wakeAround(obj); // what rested on it
    obj.setWorldTransform(bullet::pose(wp, wr));
    world_->updateSingleAabb(&obj);
    if (px.kind == PhysicsProxy::Kind::Static) wakeAround(obj); // what it moved onto
    return false;
}

void PhysicsWorld::wakeAround(const btCollisionObject& o) {
    // Bodies at rest are not simulated, nor are their contacts with static objects: those near a static
    // object that code moves take part again.
    struct Wake : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (btRigidBody* b = btRigidBody::upcast(object); b && !b->isStaticOrKinematicObject())
                b->activate(true);
            return true;
        }
    } wake;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    broadphase_->aabbTest(lo - margin, hi + margin, wake);
}

void PhysicsWorld::syncTransforms() {
    // A zero dt takes the poses in without using up the angular accelerations, which wait for the
    // real step.
    syncAll(0.0f);
}

void PhysicsWorld::syncAll(float dt) {
    // A changed scale means new shapes: those colliders are put back after the walk.
    std::vector<Collider*> rescaled;
    auto scaleChanged = [](const Object& o, const glm::vec3& had) {
        return o.transform().lossyScale() != had;
    };
    for (Rigidbody* b : bodies_) {
        syncBody(*b, dt);
        for (Collider* c : b->colliders_)
            if (scaleChanged(c->object(), c->shapeScale_)) rescaled.push_back(c);
    }
    // Colliders of their own are looked at only when their transforms (or an ancestor's) changed.
    body_tree::forEachMoved<Collider>(
        moved_, movedNow_, [](const Collider& c) { return c.registered_ && c.own_; },
        [&](Collider& c) {
            ++takenIn_;
            if (syncOwn(c)) rescaled.push_back(&c);
        });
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
            t.setLocalPositionAndRotation(p, r);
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
    ++steps_;
    if (own_.empty() && bodies_.empty() && contacts_->empty()) return;
    refreshMatrix();
    // Static colliders added one by one (a scene that loads) leave the broadphase's tree lopsided, and
    // queries slow: they are moved into its tree of resting objects (two passes take every new one
    // there) and the trees are built afresh.
    if (staticsAdded_ >= std::max(kRebalanceAfter, statics_ / 4)) {
        for (int pass = 0; pass < 2; ++pass)
            broadphase_->calculateOverlappingPairs(dispatcher_.get());
        for (btDbvt& tree : broadphase_->m_sets)
            tree.optimizeTopDown(kBottomUpLeaves);
        staticsAdded_ = 0;
    }
    syncAll(dt);
    world_->stepSimulation(dt, 0, dt);
    writeBack();
    contacts_->afterStep(*dispatcher_);
}

// --- the debug picture --------------------------------------------------------

PhysicsWorld::Stats PhysicsWorld::stats() const {
    return {steps_, queries_->rayCasts(), queries_->rayHits(), takenIn_};
}

void PhysicsWorld::setDebugDrawing(bool on) {
    debugDrawing_ = on;
    queries_->keepRays(on);
}

void PhysicsWorld::debugLines(std::vector<DebugSegment>& out) {
    std::vector<PhysicsQueries::KeptRay> rays;
    queries_->takeRays(rays);
    PhysicsOutlines::draw(*world_, bodies_, own_, rays, out);
}

} // namespace engine
