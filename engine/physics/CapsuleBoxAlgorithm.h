#pragma once
// Bullet collision algorithm for capsules against boxes (for the physics sources only).
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace engine {

// Contacts between a capsule and a box from the exact closest points of the capsule's core segment and
// the box, in place of Bullet's general convex algorithm (GJK, and EPA once the core is inside), which
// costs several times more for this pair. Like the general algorithm it adds the deepest point to a
// persistent manifold every step; a core that has sunk into the box is pushed out through the box's
// nearest face.
class CapsuleBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, bool swapped);
    ~CapsuleBoxAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

    // The point of the segment a..b nearest the box of half size h at the origin (its parameter along the
    // segment, 0 at a); the squared distance from it to the box.
    static btScalar closestOnSegment(const btVector3& a, const btVector3& b, const btVector3& h, btScalar& t);

private:
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
    bool swapped_ = false; // the box is body 0
};

} // namespace engine
