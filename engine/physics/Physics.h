#pragma once
#include "engine/core/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <glm/glm.hpp>
#include <limits>
#include <vector>

namespace engine {

class Collider;

// Whether a query reports triggers: as Physics::queriesHitTriggers() says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// The 3D physics of the current engine: queries against the colliders, collision switches and gravity.
// Queries see the colliders where the last physics step left them (or where syncTransforms() put them);
// objects moved by code since are taken along at the start of the next step.
class Physics {
public:
    // Every layer but "Ignore Raycast" (2).
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The closest collider on `mask` along the ray from `origin` in `direction` (any length; it is
    // normalised) within `maxDistance`. A ray that starts inside a collider does not hit it.
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit>
    raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
               LayerMask mask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Whether any collider on `mask` overlaps the sphere, and which ones (each once, in a fixed order).
    // The pointers are for use now, not across frames.
    static bool checkSphere(const glm::vec3& center, float radius, LayerMask mask = kDefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*>
    overlapSphere(const glm::vec3& center, float radius, LayerMask mask = LayerMask::kEverything,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same for the capsule around the segment between two sphere centres (e.g. room to stand up).
    static bool checkCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                             LayerMask mask = kDefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Two colliders that pass through each other (no contacts, no trigger reports) until set back.
    // A collider that is switched off forgets what it ignored. On a body of several colliders the
    // whole body ignores the other.
    static void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool getIgnoreCollision(const Collider& a, const Collider& b);
    // The project's collision matrix (Layers.json), changed for this run.
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool getIgnoreLayerCollision(int layerA, int layerB);

    // Default (0, -9.81, 0).
    static glm::vec3 gravity();
    static void setGravity(const glm::vec3& gravity);
    // Whether queries report triggers by default (false).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);

    // Takes every transform moved by code into the physics now, for queries before the next step.
    static void syncTransforms();
};

} // namespace engine
