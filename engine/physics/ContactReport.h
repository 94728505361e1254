#pragma once
#include "engine/core/ContactPairs.h"
#include "engine/physics/Collision.h"

#include <vector>

class btCollisionDispatcher;
class btPersistentManifold;

namespace engine {

class Collider;

// The 3D physics' contact reports after each step: the pairs of colliders that touch (Bullet's
// manifolds with a point within a hundredth of a unit), against the last step's, give trigger enter,
// stay and exit and collision enter and exit, to the behaviours of both objects, in the order of the
// colliders' creation. A collider that is switched off or destroyed drops its contacts without an exit
// report; one that an earlier handler switched off hears nothing more.
class ContactReport {
public:
    void afterStep(btCollisionDispatcher& dispatcher);
    bool empty() const { return pairs_.empty(); }

private:
    using Pairs = ContactPairs<Collider, const btPersistentManifold*>; // this step's manifold
    using Pair = Pairs::Pair;
    enum Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
    struct Event {
        Kind kind;
        Ref<Collider> a, b;
        Collision forA, forB;
    };

    static glm::vec3 velocityAtStep(const Collider* c);
    static Collision collisionFor(const Pair& p, bool forA);
    static void deliver(std::vector<Event>& events);

    Pairs pairs_;
};

} // namespace engine
