/*
 * Answers questions about the course by casting rays and shapes into the scene. It keeps no
 * results between calls, so each answer holds for the moment it was asked. Forward queries go
 * through probe, and topAboveFeet turns a hit into a height. Climbing queries look only at the
 * "ClimbableWalls" layer and the others at scanLayers, so a wall must be in both to be scanned and
 * climbed.
 */
#include "Scripts/SensingParkour/EnvironmentSensor.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

ENGINE_COMPONENT(EnvironmentSensor);

using engine::Physics;
using engine::RaycastHit;

namespace {
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
// The forward probes "at the feet" start this little above them, so that they never graze the floor
// the character stands on.
constexpr float kFeet = 0.05f;
constexpr float kFootSphereDrop = 0.1f;
constexpr float kFootSphereRadius = 0.3f;
constexpr float kGroundProbeRise = 0.5f;
constexpr float kClimbReach = 1.0f;
constexpr float kLedgeHeight = 1.8f;
constexpr float kLedgeReach = 0.5f;
constexpr float kLookAhead = 5.0f;

engine::LayerMask climbableWalls() {
    return engine::LayerMask::getMask({"ClimbableWalls"});
}
} // namespace

void EnvironmentSensor::fields(engine::Fields& f) {
    f("scanLayers", scanLayers);
    f("groundCheckDistance", groundCheckDistance);
}

glm::vec3 EnvironmentSensor::facing() const {
    glm::vec3 f = transform().forward();
    f.y = 0.0f;
    // Looking straight up or down leaves nothing to normalize once y is dropped, and dividing by
    // that zero length would give NaN; world +Z stands in.
    return glm::length(f) > 1e-5f ? glm::normalize(f) : glm::vec3(0.0f, 0.0f, 1.0f);
}

bool EnvironmentSensor::probe(float above, float range, engine::LayerMask mask, RaycastHit& hit) const {
    return Physics::raycast(transform().position() + kUp * above, facing(), hit, range, mask);
}

// With the feet at y 2 and a box whose top is at 3.5, this gives 1.5. The bounds are axis-aligned,
// so a tilted collider counts by its highest corner.
float EnvironmentSensor::topAboveFeet(const RaycastHit& hit) const {
    if (!hit.collider) return hit.point.y - transform().position().y;
    return hit.collider->bounds().max().y - transform().position().y;
}

float EnvironmentSensor::ClimbableWallHeight() const {
    RaycastHit hit;
    if (!probe(kFeet, kClimbReach, climbableWalls(), hit)) return 0.0f;
    return std::max(topAboveFeet(hit), 0.0f);
}

bool EnvironmentSensor::CanClimb(float maxHeight) const {
    const float height = ClimbableWallHeight();
    // Height 0 means no wall, and a wall of exactly maxHeight is refused.
    return height > 0.0f && height < maxHeight;
}

bool EnvironmentSensor::CheckLedgeClearance() const {
    RaycastHit hit;
    // Clear does not mean low: a tall wall 0.8 ahead is also out of this probe's reach.
    return !probe(kLedgeHeight, kLedgeReach, scanLayers, hit);
}

bool EnvironmentSensor::ReachedLedge() const {
    RaycastHit hit;
    return !probe(kLedgeHeight, kLedgeReach, climbableWalls(), hit);
}

EnvironmentSensor::EnvironmentScanResult EnvironmentSensor::ScanEnvironment(float scanRange) const {
    EnvironmentScanResult r;
    const glm::vec3 at = transform().position();
    // The sphere spans from 0.4 below the feet to 0.2 above them.
    const bool footOnGround = Physics::checkSphere(at - kUp * kFootSphereDrop, kFootSphereRadius, scanLayers);
    RaycastHit ground;
    const bool groundBelow =
        Physics::raycast(at + kUp * kGroundProbeRise, -kUp, ground, groundCheckDistance, scanLayers);
    // Both tests must pass: at an edge the sphere can still touch ground that the central ray
    // misses.
    r.groundEndDetected = !(footOnGround && groundBelow);

    RaycastHit hit;
    // The ground result is already set; the wall fields keep their defaults.
    if (!probe(kFeet, scanRange, scanLayers, hit)) return r;
    r.wallDetected = true;
    r.wallHitPoint = hit.point;
    r.wallHeight = topAboveFeet(hit);
    if (hit.collider) {
        const engine::Object& o = hit.collider->object();
        if (o.compareTag("BoostPad"))
            r.obstacleType = ObstacleType::BoostPad;
        else if (o.compareTag("Slide"))
            r.obstacleType = ObstacleType::SlideObstacle;
    }
    return r;
}

float EnvironmentSensor::GetNextObstacleHeight() const {
    RaycastHit hit;
    return probe(kFeet, kLookAhead, scanLayers, hit) ? topAboveFeet(hit) : 0.0f;
}

float EnvironmentSensor::GetNextObstacleLength() const {
    RaycastHit hit;
    if (!probe(kFeet, kLookAhead, scanLayers, hit) || !hit.collider) return 0.0f;
    const glm::vec3 size = hit.collider->bounds().size();
    const glm::vec3 f = facing();
    // Projects the box onto the facing: along +Z it gives size.z, and at 45 degrees a box 2 by 4
    // gives about 4.24.
    return std::abs(f.x) * size.x + std::abs(f.z) * size.z;
}

bool EnvironmentSensor::IsHeadroomBlocked(float height, float radius) const {
    // The upper half of the standing capsule: what it would stand up into.
    const glm::vec3 at = transform().position();
    // For height 2 and radius 0.3 the sphere centres lie at 1.0 and 1.7, so the test covers 0.7 to
    // 2.0 and leaves out the floor.
    return Physics::checkCapsule(at + kUp * std::max(height * 0.5f, radius), at + kUp * (height - radius),
                                 radius, scanLayers);
}
