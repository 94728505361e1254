#include "engine/physics/PhysicsQueries.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using bullet::toBt;
using bullet::toGlm;

namespace {

// Rays kept for the debug picture between two drawings, at most.
constexpr size_t kKeptRays = 4096;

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
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(PhysicsWorld::proxyOf(proxy));
    }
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
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(PhysicsWorld::proxyOf(proxy));
    }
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
        return !(firstOnly && !hits.empty()) && filter.accepts(PhysicsWorld::proxyOf(proxy));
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
        if (!filter_.accepts(PhysicsWorld::proxyOf(o))) return true;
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

} // namespace

PhysicsQueries::PhysicsQueries(btCollisionWorld& world, btDbvtBroadphase& broadphase)
    : world_(world), broadphase_(broadphase), sphere_(std::make_unique<btSphereShape>(1.0f)),
      sphereProbe_(std::make_unique<btCollisionObject>()) {
    sphereProbe_->setCollisionShape(sphere_.get());
}

PhysicsQueries::~PhysicsQueries() = default;

void PhysicsQueries::keepRays(bool on) {
    keepRays_ = on;
    if (!on) rays_.clear();
}

void PhysicsQueries::takeRays(std::vector<KeptRay>& out) {
    out.swap(rays_);
    rays_.clear();
}

// Rays walk the broadphase's own trees here: Bullet's walk (built thread-safe) allocates and clears a
// fresh stack for every ray, and its box test is slower than this one.
template <class Query> void PhysicsQueries::traceRay(Query& query) {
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
    std::vector<const btDbvtNode*>& stack = stack_;
    for (btDbvt& tree : broadphase_.m_sets) {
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

bool PhysicsQueries::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             uint32_t mask, QueryTriggerInteraction triggers, RaycastHit* hit) {
    ++rayCasts_;
    btVector3 from, to;
    float length;
    if (!rayEnds(origin, direction, maxDistance, from, to, length)) return false;
    const QueryFilter filter{mask, triggersWanted(triggers, hitTriggers)};
    ClosestRay cb(filter);
    RayQuery query(from, to, filter, cb);
    traceRay(query);
    Collider* c = cb.hasHit() ? PhysicsWorld::colliderOf(cb.m_collisionObject, cb.child) : nullptr;
    if (keepRays_ && rays_.size() < kKeptRays)
        rays_.push_back({toGlm(from), toGlm(c ? from.lerp(to, cb.m_closestHitFraction) : to),
                         toGlm(cb.normal), c != nullptr});
    if (!c) return false;
    ++rayHits_;
    if (hit) {
        hit->point = toGlm(from.lerp(to, cb.m_closestHitFraction));
        hit->normal = glm::normalize(toGlm(cb.normal));
        hit->distance = cb.m_closestHitFraction * length;
        hit->collider.reset(c);
    }
    return true;
}

std::vector<RaycastHit> PhysicsQueries::raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                   float maxDistance, uint32_t mask,
                                                   QueryTriggerInteraction triggers) {
    ++rayCasts_;
    std::vector<RaycastHit> out;
    btVector3 from, to;
    float length;
    if (!rayEnds(origin, direction, maxDistance, from, to, length)) return out;
    const QueryFilter filter{mask, triggersWanted(triggers, hitTriggers)};
    AllRays cb(filter);
    RayQuery query(from, to, filter, cb);
    traceRay(query);
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const AllRays::Hit& a, const AllRays::Hit& b) { return a.fraction < b.fraction; });
    for (const AllRays::Hit& h : cb.hits) {
        Collider* c = PhysicsWorld::colliderOf(h.object, h.child);
        if (!c) continue;
        RaycastHit r;
        r.point = toGlm(from.lerp(to, h.fraction));
        r.normal = glm::normalize(toGlm(h.normal));
        r.distance = h.fraction * length;
        r.collider.reset(c);
        out.push_back(std::move(r));
    }
    if (!out.empty()) ++rayHits_;
    return out;
}

std::vector<Collider*> PhysicsQueries::overlapSphere(const glm::vec3& center, float radius, uint32_t mask,
                                                     QueryTriggerInteraction triggers, bool firstOnly) {
    if (!(radius > 0.0f)) return {};
    sphere_->setUnscaledRadius(radius);
    sphereProbe_->setWorldTransform(bullet::pose(center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
    Overlaps cb({mask, triggersWanted(triggers, hitTriggers)}, sphereProbe_.get(), firstOnly);
    world_.contactTest(sphereProbe_.get(), cb);
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const Collider* a, const Collider* b) { return a->handleSerial() < b->handleSerial(); });
    return cb.hits;
}

std::vector<Collider*> PhysicsQueries::overlapCapsule(const glm::vec3& point0, const glm::vec3& point1,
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
    Overlaps cb({mask, triggersWanted(triggers, hitTriggers)}, &probe, firstOnly);
    world_.contactTest(&probe, cb);
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const Collider* a, const Collider* b) { return a->handleSerial() < b->handleSerial(); });
    return cb.hits;
}

} // namespace engine
