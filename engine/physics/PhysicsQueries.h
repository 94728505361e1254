#pragma once
#include "engine/physics/Physics.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

class btCollisionWorld;
class btCollisionObject;
class btDbvtBroadphase;
class btSphereShape;
struct btDbvtNode;

namespace engine {

class Collider;

// The questions asked of the 3D physics (Physics has their meaning): rays walked through the
// broadphase's trees, and the colliders a sphere or capsule overlaps. While asked to, it keeps the rays
// cast for the debug picture.
class PhysicsQueries {
public:
    PhysicsQueries(btCollisionWorld& world, btDbvtBroadphase& broadphase);
    ~PhysicsQueries();
    PhysicsQueries(const PhysicsQueries&) = delete;
    PhysicsQueries& operator=(const PhysicsQueries&) = delete;

    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t mask,
                 QueryTriggerInteraction triggers, RaycastHit* hit);
    std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       uint32_t mask, QueryTriggerInteraction triggers);
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, uint32_t mask,
                                         QueryTriggerInteraction triggers, bool firstOnly);
    std::vector<Collider*> overlapCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                                          uint32_t mask, QueryTriggerInteraction triggers, bool firstOnly);
    // Whether queries that leave it to the physics meet triggers.
    bool hitTriggers = false;

    // A ray cast while rays are kept: to its hit (and the hit's normal) or its end.
    struct KeptRay {
        glm::vec3 from, to, normal;
        bool hit;
    };
    void keepRays(bool on);
    // The rays kept since the last call, which are forgotten.
    void takeRays(std::vector<KeptRay>& out);

    uint64_t rayCasts() const { return rayCasts_; }
    uint64_t rayHits() const { return rayHits_; }

private:
    template <class Query> void traceRay(Query& query);

    btCollisionWorld& world_;
    btDbvtBroadphase& broadphase_;
    std::unique_ptr<btSphereShape> sphere_;
    std::unique_ptr<btCollisionObject> sphereProbe_;
    std::vector<const btDbvtNode*> stack_; // of the tree walks, kept from ray to ray
    std::vector<KeptRay> rays_;
    bool keepRays_ = false;
    uint64_t rayCasts_ = 0, rayHits_ = 0;
};

} // namespace engine
