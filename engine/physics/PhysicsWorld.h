#pragma once
#include "engine/core/DebugPicture.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btPersistentManifold;
class btSphereShape;
struct btCollisionAlgorithmCreateFunc;

namespace engine {

class Collider;
class Rigidbody;
class Behaviour;
struct PhysicsProxy;

// The 3D physics of an engine, on Bullet. Colliders and bodies register themselves while they are live;
// each fixed step (step 2 of the frame, after the behaviours' physics step) the physics takes in the
// transforms that code moved, simulates one step, writes the bodies' poses to their transforms and
// then reports contacts: trigger enter, stay and exit and collision enter and exit, to the behaviours
// of both objects, in the order of the colliders' creation. A collider that is switched off or
// destroyed drops its contacts without an exit report.
class PhysicsWorld : public DebugPicture {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current engine's physics.
    static PhysicsWorld& get();

    void step(float dt);
    void syncTransforms();

    // Queries (Physics has their meaning).
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t mask,
                 QueryTriggerInteraction triggers, RaycastHit* hit);
    std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       uint32_t mask, QueryTriggerInteraction triggers);
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, uint32_t mask,
                                         QueryTriggerInteraction triggers, bool firstOnly);
    std::vector<Collider*> overlapCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                                          uint32_t mask, QueryTriggerInteraction triggers, bool firstOnly);

    void setIgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool ignoresCollision(const Collider& a, const Collider& b) const;
    glm::vec3 gravity() const { return gravity_; }
    void setGravity(const glm::vec3& gravity);
    bool queriesHitTriggers = false;

    // The solid colliders without a body, in the order they came: the static world.
    std::vector<const Collider*> staticColliders() const;

    // The debug picture: while it is on, ray casts are kept until they are drawn. debugLines() gives the
    // colliders' outlines (static grey, triggers yellow, dynamic bodies orange, asleep green, kinematic
    // bodies blue, character controllers cyan) and the rays cast since the last call (to their hit in
    // white with the hit's normal in red, misses faint), which it forgets.
    bool debugDrawing() const override { return debugDrawing_; }
    void setDebugDrawing(bool on);
    void debugLines(std::vector<DebugSegment>& out) override;

    // Counts, for tests and benchmarks.
    struct Stats {
        uint64_t steps = 0;
        uint64_t rayCasts = 0;
        uint64_t rayHits = 0;
    };
    const Stats& stats() const { return stats_; }

    // Registration, by the components.
    void addCollider(Collider& c);
    void removeCollider(Collider& c, bool forget);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    // A collider's shape, trigger flag or centre changed: it is taken out and put back.
    void refreshCollider(Collider& c);
    // A collider's material changed: its contacts are made again, with the new one, at the next step.
    void materialChanged(Collider& c);
    // A body's kinematic flag changed.
    void refreshBody(Rigidbody& b);

    // For the character controller and the components' own use.
    btDiscreteDynamicsWorld& bullet() { return *world_; }
    bool passes(const PhysicsProxy& a, const PhysicsProxy& b) const;
    bool layersCollide(int a, int b) const { return (masks_[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u; }
    static Collider* colliderOf(const btCollisionObject* object, int childIndex);
    // Where a collider's shape is in the world now.
    void shapeWorldPose(const Collider& c, glm::vec3& position, glm::quat& rotation) const;

private:
    struct Pair;
    struct ContactEvent;
    class PairFilter;
    struct RayStack;

    void placeOwn(Collider& c);
    void syncBody(Rigidbody& b, float dt);
    bool syncOwn(Collider& c); // true: its scale changed
    void syncAll(float dt);
    static btCollisionObject* objectOf(const Collider& c);
    void writeBack();
    void refreshMatrix();
    void gatherContacts();
    void deliver(std::vector<ContactEvent>& events);
    void send(const Ref<Collider>& self, const Ref<Collider>& other, int kind, const Collision* collision);
    void purgeIgnores(const Collider& c);
    template <class Query> void traceRay(Query& query);
    bool bodyIgnores(const PhysicsProxy& a, const PhysicsProxy& b) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleBox_, boxCapsule_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<PairFilter> filter_;
    std::unique_ptr<btSphereShape> querySphere_;
    std::unique_ptr<btCollisionObject> queryObject_;
    std::unique_ptr<RayStack> rayStack_;

    std::vector<Collider*> own_;     // colliders with an object of their own
    std::vector<Rigidbody*> bodies_; // live bodies
    std::set<std::pair<uint64_t, uint64_t>> ignored_;
    std::vector<Pair> touching_; // contact pairs of the last step, in key order
    std::array<uint32_t, 32> masks_{};
    uint64_t matrixRevision_ = ~0ull;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    Stats stats_;
    int staticsAdded_ = 0;
    int quietSteps_ = 0;
    bool debugDrawing_ = false;
    struct DebugRay {
        glm::vec3 from, to, normal;
        bool hit;
    };
    std::vector<DebugRay> debugRays_;
};

} // namespace engine
