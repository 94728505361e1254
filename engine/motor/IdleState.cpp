/*
 * Starts whenever the motor is grounded and each step asks it for zero ground velocity, with
 * Braking as the rate.
 */
#include "engine/motor/IdleState.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/motor/CharacterMotor.h"

namespace engine {

ENGINE_COMPONENT(IdleState);

void IdleState::fields(Fields& f) {
    MotorState::fields(f);
    f("Braking", Braking);
}

bool IdleState::TryActivate() {
    const CharacterMotor* m = motor();
    return m && m->grounded();
}

void IdleState::Activate() {
    MotorState::Activate();
    // Comes after the base Activate, which would clear the flag again.
    AllowStateExit();
}

void IdleState::OnActiveStep(float dt) {
    if (CharacterMotor* m = motor()) m->moveOnGround(glm::vec3(0.0f), Braking, dt);
}

} // namespace engine
