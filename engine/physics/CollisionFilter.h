#pragma once
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <LinearMath/btScalar.h>
#include <array>
#include <cstdint>
#include <set>
#include <utility>

namespace engine {

class Collider;
struct PhysicsProxy;

// Which pairs of the 3D physics' objects need contacts at all: not parts of one body, not two static
// or two non-dynamic solids, of layers that collide (the project's collision matrix), and not ignored
// by code. Bullet asks it as pairs form in the broadphase.
class CollisionFilter : public btOverlapFilterCallback {
public:
    CollisionFilter() { masks_.fill(0xffffffffu); }

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    bool passes(const PhysicsProxy& a, const PhysicsProxy& b) const;
    bool layersCollide(int a, int b) const { return (masks_[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u; }

    // Takes in the layers' collision matrix; true when it changed since it was first taken in (pairs are
    // filtered when they form, so every object must form them again).
    bool refreshMatrix();

    // True when the choice changed.
    bool setIgnored(const Collider& a, const Collider& b, bool ignore);
    bool ignored(const Collider& a, const Collider& b) const;
    // A collider that goes for good takes its choices with it.
    void forget(const Collider& c);

private:
    bool bodyIgnores(const PhysicsProxy& a, const PhysicsProxy& b) const;

    std::array<uint32_t, 32> masks_{};
    uint64_t matrixRevision_ = ~0ull;
    std::set<std::pair<uint64_t, uint64_t>> ignored_;
};

} // namespace engine
