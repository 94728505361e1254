/*
 * Starts on grounded movement input while no mode plays, and drives the motor's ground velocity
 * and facing from that input.
 */
#include "engine/motor/LocomotionState.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/motor/CharacterMotor.h"

namespace engine {

ENGINE_COMPONENT(LocomotionState);

namespace {
constexpr float kMinInput = 0.1f;
} // namespace

void LocomotionState::fields(Fields& f) {
    MotorState::fields(f);
    f("Speed", Speed);
    f("Acceleration", Acceleration);
}

bool LocomotionState::TryActivate() {
    const CharacterMotor* m = motor();
    return m && m->grounded() && !m->ActiveMode() && glm::length(m->moveDirection()) > kMinInput;
}

void LocomotionState::Activate() {
    MotorState::Activate();
    AllowStateExit();
}

void LocomotionState::OnActiveStep(float dt) {
    CharacterMotor* m = motor();
    if (!m) return;
    glm::vec3 dir = m->moveDirection();
    // Only longer input is cut to length 1: at Speed 6, input (1, 0, 1) gives 6 rather than about
    // 8.5, while half input still gives 3.
    if (glm::length(dir) > 1.0f) dir = glm::normalize(dir);
    m->moveOnGround(dir * Speed, Acceleration, dt);
    if (glm::length(dir) > kMinInput) m->turnTowards(dir, dt);
}

} // namespace engine
