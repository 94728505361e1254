#pragma once
#include "engine/core/DebugPicture.h"
#include "engine/core/Ref.h"
#include "engine/core/TransformChangeList.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
struct btBroadphaseProxy;
class btPersistentManifold;
struct btCollisionAlgorithmCreateFunc;

namespace engine {

class Collider;
class CollisionFilter;
class ContactReport;
class PhysicsQueries;
class Rigidbody;
struct PhysicsProxy;

// The 3D physics of an engine, on Bullet. Colliders and bodies register themselves while they are live;
// each fixed step (step 2 of the frame, after the behaviours' physics step) the physics takes in the
// transforms that code moved (only those: the transforms tell it), simulates one step, writes the
// bodies' poses to their transforms and then reports contacts (ContactReport). Its other jobs have
// classes of their own: which pairs collide (CollisionFilter), the queries (PhysicsQueries) and the
// debug picture's lines (PhysicsOutlines). Static colliders stand in the broadphase only, so that
// Bullet's walks over its objects at each step do not pass them.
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
    PhysicsQueries& queries() { return *queries_; }

    void setIgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool ignoresCollision(const Collider& a, const Collider& b) const;
    glm::vec3 gravity() const { return gravity_; }
    void setGravity(const glm::vec3& gravity);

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
        uint64_t collidersTakenIn = 0; // colliders of their own read again because they or an ancestor moved
    };
    Stats stats() const;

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
    bool layersCollide(int a, int b) const;
    static Collider* colliderOf(const btCollisionObject* object, int childIndex);
    static const PhysicsProxy* proxyOf(const btCollisionObject* object);
    static const PhysicsProxy* proxyOf(const btBroadphaseProxy* proxy);
    // Where a collider's shape is in the world now.
    void shapeWorldPose(const Collider& c, glm::vec3& position, glm::quat& rotation) const;

private:
    void placeOwn(Collider& c);
    void putIn(Collider& c);
    void takeOut(Collider& c);
    void syncBody(Rigidbody& b, float dt);
    bool syncOwn(Collider& c); // true: its scale changed
    void wakeAround(const btCollisionObject& o);
    void syncAll(float dt);
    static btCollisionObject* objectOf(const Collider& c);
    void writeBack();
    void refreshMatrix();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleBox_, boxCapsule_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<CollisionFilter> filter_;
    std::unique_ptr<PhysicsQueries> queries_;
    std::unique_ptr<ContactReport> contacts_;

    std::vector<Collider*> own_; // colliders with an object of their own
    TransformChangeList moved_;  // their transforms, those that changed since the last sync
    std::vector<Transform*> movedNow_;
    std::vector<Rigidbody*> bodies_; // live bodies
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    uint64_t steps_ = 0, takenIn_ = 0;
    int staticsAdded_ = 0; // since the broadphase was last balanced
    int statics_ = 0;      // in the broadphase now
    bool debugDrawing_ = false;
};

} // namespace engine
