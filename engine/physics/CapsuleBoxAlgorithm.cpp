#include "engine/physics/CapsuleBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <new>
#include <utility>

namespace engine {

// Bullet's pool of algorithms has room for the largest of its own; this one is as small as sphere-box.
static_assert(sizeof(CapsuleBoxAlgorithm) <= sizeof(btSphereBoxCollisionAlgorithm));

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0, body1), swapped_(swapped) {
    if (m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject())) {
        manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
}

btCollisionAlgorithm*
CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                          const btCollisionObjectWrapper* body0,
                                                          const btCollisionObjectWrapper* body1) {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (mem) CapsuleBoxAlgorithm(ci, body0, body1, m_swapped);
}

btScalar CapsuleBoxAlgorithm::closestOnSegment(const btVector3& a, const btVector3& b, const btVector3& h,
                                               btScalar& t) {
    // Along the segment the squared distance to the box is convex and quadratic between the parameters
    // where a coordinate crosses a face's plane: its least value is at an end, at one of those, or where
    // a piece's derivative is zero.
    const btVector3 d = b - a;
    btScalar cuts[8];
    int n = 0;
    cuts[n++] = 0.0f;
    cuts[n++] = 1.0f;
    for (int k = 0; k < 3; ++k)
        if (d[k] != 0.0f)
            for (const btScalar plane : {-h[k], h[k]}) {
                const btScalar at = (plane - a[k]) / d[k];
                if (at > 0.0f && at < 1.0f) cuts[n++] = at;
            }
    for (int i = 1; i < n; ++i) // a handful of values: sorted in place
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j)
            std::swap(cuts[j], cuts[j - 1]);
    auto distance2 = [&](btScalar s) {
        btScalar sum = 0.0f;
        for (int k = 0; k < 3; ++k) {
            const btScalar c = a[k] + d[k] * s;
            const btScalar out = c > h[k] ? c - h[k] : c < -h[k] ? c + h[k] : 0.0f;
            sum += out * out;
        }
        return sum;
    };
    btScalar best = distance2(0.0f);
    t = 0.0f;
    auto consider = [&](btScalar s) {
        const btScalar v = distance2(s);
        if (v < best) {
            best = v;
            t = s;
        }
    };
    for (int i = 0; i + 1 < n; ++i) {
        consider(cuts[i + 1]);
        // The piece's own minimum: over the axes outside the box at its middle.
        const btScalar mid = (cuts[i] + cuts[i + 1]) * 0.5f;
        btScalar num = 0.0f, den = 0.0f;
        for (int k = 0; k < 3; ++k) {
            const btScalar c = a[k] + d[k] * mid;
            const btScalar face = c > h[k] ? h[k] : c < -h[k] ? -h[k] : c;
            if (face == c) continue;
            num += d[k] * (face - a[k]);
            den += d[k] * d[k];
        }
        if (den > 0.0f) {
            const btScalar s = num / den;
            if (s > cuts[i] && s < cuts[i + 1]) consider(s);
        }
    }
    return best;
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                           btManifoldResult* result) {
    if (!manifold_) return;
    const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = swapped_ ? body0 : body1;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btTransform& tc = capsuleWrap->getWorldTransform();
    const btTransform& tb = boxWrap->getWorldTransform();
    const btVector3 h = box->getHalfExtentsWithMargin();
    const btScalar radius = capsule->getRadius();
    btVector3 axis(0, 0, 0);
    axis[capsule->getUpAxis()] = capsule->getHalfHeight();
    // The core segment in the box's space.
    const btVector3 a = tb.invXform(tc * -axis), b = tb.invXform(tc * axis);

    result->setPersistentManifold(manifold_);
    btScalar t;
    const btScalar d2 = closestOnSegment(a, b, h, t);
    const btVector3 core = a + (b - a) * t; // the segment's point nearest the box
    btVector3 onBox, normal;                // in the box's space; normal from the box toward the capsule
    btScalar gap;
    if (d2 > 0.0f) {
        onBox = core;
        onBox.setMax(-h);
        onBox.setMin(h);
        const btScalar dist = btSqrt(d2);
        normal = (core - onBox) / dist;
        gap = dist - radius;
    } else {
        // The core has sunk in: out through the nearest face.
        int face = 0;
        btScalar least = h[0] - btFabs(core[0]);
        for (int k = 1; k < 3; ++k)
            if (h[k] - btFabs(core[k]) < least) {
                least = h[k] - btFabs(core[k]);
                face = k;
            }
        normal.setValue(0, 0, 0);
        normal[face] = core[face] < 0.0f ? -1.0f : 1.0f;
        onBox = core;
        onBox[face] = normal[face] * h[face];
        gap = -least - radius;
    }
    if (gap <= manifold_->getContactBreakingThreshold()) {
        const btVector3 n = tb.getBasis() * normal;
        const btVector3 boxPoint = tb * onBox;
        // The result wants the normal pointing at body 0 and the point on body 1.
        if (!swapped_)
            result->addContactPoint(n, boxPoint, gap);
        else
            result->addContactPoint(-n, boxPoint + n * gap, gap);
    }
    if (ownManifold_) result->refreshContactPoints();
}

} // namespace engine
