/*
 * Holds the character against a wall found by a ray from the chest and moves it over the surface
 * until the climb ends. Each step finds the wall again from the last stored normal, so the climb
 * can follow a bending wall. The step only records how the climb ended in ending_; TryExitState,
 * which the motor calls earlier in its step, passes that on in the next one.
 */
#include "engine/motor/ClimbState.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_COMPONENT(ClimbState);

namespace {
constexpr float kFacing = 0.6f; // how squarely the character must face the wall (cosine)
constexpr float kKeepOff = 0.05f;
// These are 0 or above because a negative ending_ means the climb is still going on.
constexpr int kOverTheTop = 1, kLetGo = 0, kJumpedOff = 2;
} // namespace

void ClimbState::fields(Fields& f) {
    MotorState::fields(f);
    f("ClimbSpeed", ClimbSpeed);
    f("Reach", Reach);
    f("WallLayers", WallLayers);
    f("ChestHeight", ChestHeight);
}

// Accepts a wall within about 17 degrees of upright and about 53 degrees of head-on. The outputs
// are written only on success.
bool ClimbState::wallAhead(const glm::vec3& direction, glm::vec3& normal, float& distance) const {
    const CharacterMotor* m = motor();
    if (!m) return false;
    RaycastHit hit;
    const glm::vec3 chest = m->position() + glm::vec3(0.0f, ChestHeight, 0.0f);
    if (!Physics::raycast(chest, direction, hit, m->radius() + Reach, WallLayers,
                          QueryTriggerInteraction::Ignore))
        return false;
    if (std::abs(hit.normal.y) > 0.3f || glm::dot(hit.normal, direction) > -kFacing) return false;
    normal = glm::normalize(glm::vec3(hit.normal.x, 0.0f, hit.normal.z));
    distance = hit.distance;
    return true;
}

bool ClimbState::TryActivate() {
    const CharacterMotor* m = motor();
    if (!m) return false;
    const glm::vec3 fwd = m->forward();
    // The input must push toward the wall, and firmly: half a stick straight ahead gives 0.5 and
    // is refused.
    if (glm::dot(m->moveDirection(), fwd) < kFacing) return false;
    glm::vec3 n;
    float d;
    return wallAhead(fwd, n, d);
}

void ClimbState::Activate() {
    MotorState::Activate();
    ending_ = -1;
    CharacterMotor* m = motor();
    if (!m) return;
    float d;
    if (wallAhead(m->forward(), wallNormal_, d)) m->faceDirection(-wallNormal_);
    m->setVelocity(glm::vec3(0.0f));
}

// Up over the top: the feet are put on the first surface found below a point above the wall's edge,
// a little beyond it.
bool ClimbState::climbOver() {
    CharacterMotor* m = motor();
    RaycastHit hit;
    // The ray is as long as its start is high above the feet, so it cannot find ground lower than
    // the feet.
    const glm::vec3 above = m->position() + glm::vec3(0.0f, ChestHeight + 1.0f, 0.0f) -
                            wallNormal_ * (m->radius() + Reach + 0.3f);
    if (!Physics::raycast(above, glm::vec3(0, -1, 0), hit, ChestHeight + 1.0f, m->GroundLayers,
                          QueryTriggerInteraction::Ignore) ||
        hit.normal.y < 0.7f)
        return false;
    m->teleport(hit.point + glm::vec3(0.0f, 0.02f, 0.0f));
    m->setVelocity(-wallNormal_ * 1.0f);
    return true;
}

void ClimbState::OnActiveStep(float dt) {
    CharacterMotor* m = motor();
    if (!m || ending_ >= 0 || dt <= 0.0f) return;
    const glm::vec2 axis = m->moveAxis();
    if (!ExitInput.empty() && m->inputPressed(ExitInput)) {
        // Taken here so that the same press does not also start another state or mode.
        m->consumeInput(ExitInput);
        m->setVelocity(wallNormal_ * 3.0f + glm::vec3(0.0f, 4.0f, 0.0f));
        ending_ = kJumpedOff;
        return;
    }
    glm::vec3 n;
    float distance;
    if (!wallAhead(-wallNormal_, n, distance)) {
        // The chest is above the wall: over the top when climbing up, else off the wall.
        ending_ = axis.y > 0.0f && climbOver() ? kOverTheTop : kLetGo;
        return;
    }
    if (axis.y < 0.0f && m->grounded()) {
        ending_ = kLetGo;
        return;
    }
    wallNormal_ = n;
    m->faceDirection(-n);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), -n));
    const float gap = distance - m->radius() - kKeepOff;
    // Closes the gap in one step, at 2 at most: with a step of 0.02, a gap of 0.02 gives 1 and a
    // gap of 0.1 is held to 2. A negative gap pushes away from the wall.
    const glm::vec3 toWall = -n * std::clamp(gap / dt, -2.0f, 2.0f);
    m->setVelocity(glm::vec3(0, 1, 0) * axis.y * ClimbSpeed + right * axis.x * ClimbSpeed * 0.7f + toWall);
}

void ClimbState::TryExitState() {
    if (ending_ < 0) return;
    SetExitStatus(ending_);
    AllowStateExit();
}

} // namespace engine
