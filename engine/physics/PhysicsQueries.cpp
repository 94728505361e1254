#include "engine/physics/PhysicsQueries.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <emmintrin.h>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using bullet::toBt;
using bullet::toGlm;

namespace {

// Rays kept for the debug picture between two drawings, at most.
constexpr size_t kKeptRays = 4096;
// Up to this many moving objects are looked at one by one before their tree is walked.
constexpr int kFewMoving = 16;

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
    const QueryFilter& filter() const { return filter_; }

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
    // The ray meets a box when the spans of distance along it inside the three slabs overlap in
    // 0..length: the three axes at once, the fourth lane left out (0 near, the length far).
    const __m128 origin = _mm_setr_ps(o.x(), o.y(), o.z(), 0.0f);
    const __m128 inverse = _mm_setr_ps(inv.x(), inv.y(), inv.z(), 0.0f);
    const __m128 axes = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const __m128 lengthLane = _mm_setr_ps(0.0f, 0.0f, 0.0f, query.m_lambda_max);
    auto meets = [&](const btDbvtNode* n) {
        const __m128 t0 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(n->volume.Mins().m_floats), origin), inverse);
        const __m128 t1 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(n->volume.Maxs().m_floats), origin), inverse);
        __m128 near = _mm_and_ps(_mm_min_ps(t0, t1), axes);
        __m128 far = _mm_or_ps(_mm_and_ps(_mm_max_ps(t0, t1), axes), lengthLane);
        near = _mm_max_ps(near, _mm_shuffle_ps(near, near, _MM_SHUFFLE(2, 3, 0, 1)));
        near = _mm_max_ps(near, _mm_shuffle_ps(near, near, _MM_SHUFFLE(1, 0, 3, 2)));
        far = _mm_min_ps(far, _mm_shuffle_ps(far, far, _MM_SHUFFLE(2, 3, 0, 1)));
        far = _mm_min_ps(far, _mm_shuffle_ps(far, far, _MM_SHUFFLE(1, 0, 3, 2)));
        return _mm_comile_ss(near, far) != 0;
    };
    // The tree of moving objects holds a few (the runners, say), often of layers the ray does not look
    // for: when none of them would be accepted it is passed by whole. Its objects are those on the
    // broadphase's lists of the stages before the resting one.
    auto nothingWanted = [&](const btDbvt& tree) {
        if (&tree != &broadphase_.m_sets[0] || tree.m_leaves > kFewMoving) return false;
        for (int stage = 0; stage < btDbvtBroadphase::STAGECOUNT; ++stage)
            for (const btDbvtProxy* p = broadphase_.m_stageRoots[stage]; p; p = p->links[1])
                if (query.filter().accepts(PhysicsWorld::proxyOf(p))) return false;
        return true;
    };
    std::vector<const btDbvtNode*>& stack = stack_;
    for (btDbvt& tree : broadphase_.m_sets) {
        if (!tree.m_root || nothingWanted(tree)) continue;
        size_t top = 0;
        if (stack.size() < 64) stack.resize(64);
        stack[top++] = tree.m_root;
        while (top > 0) {
            const btDbvtNode* n = stack[--top];
            if (!meets(n)) continue;
            if (n->isinternal()) {
                if (top + 2 > stack.size()) stack.resize(stack.size() * 2);
                stack[top++] = n->childs[0];
                stack[top++] = n->childs[1];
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
