/*
 * Turns a buffered or fresh input press into an upward velocity, then leaves air movement to the
 * base state and allows the exit at the top of the arc.
 */
#include "engine/motor/JumpState.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/physics/Physics.h"

#include <cmath>

namespace engine {

ENGINE_COMPONENT(JumpState);

void JumpState::fields(Fields& f) {
    MotorState::fields(f);
    f("JumpHeight", JumpHeight);
    f("CoyoteTime", CoyoteTime);
    if (f.reading() && !(JumpHeight >= 0.0f)) f.fail("a jump height is 0 or more");
}

bool JumpState::TryActivate() {
    const CharacterMotor* m = motor();
    return m && !Input.empty() && m->inputPressed(Input) && m->groundedWithin(CoyoteTime);
}

void JumpState::Activate() {
    MotorState::Activate();
    CharacterMotor* m = motor();
    if (!m) return;
    const float g = std::abs(Physics::gravity().y) * m->gravityPower();
    glm::vec3 v = m->velocity();
    // Speed that just reaches JumpHeight, from v² = 2gh: with g 9.81 and height 1.5 it is about
    // 5.42. It replaces Launch.y, while Launch's x and z stay.
    v.y = std::sqrt(2.0f * g * JumpHeight);
    m->setVelocity(v);
}

void JumpState::TryExitState() {
    const CharacterMotor* m = motor();
    if (m && ActiveTime() >= MinTime && m->velocity().y <= 0.0f) AllowStateExit();
    MotorState::TryExitState();
}

} // namespace engine
