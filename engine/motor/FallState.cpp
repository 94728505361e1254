/*
 * Starts while the motor is off the ground and hands it an air velocity, a turn and gravity each
 * step, with no use of the base's path or Gravity switch.
 */
#include "engine/motor/FallState.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/motor/SharedFloat.h"

namespace engine {

ENGINE_COMPONENT(FallState);

void FallState::fields(Fields& f) {
    MotorState::fields(f);
    f("AirMovement", AirMovement);
}

bool FallState::TryActivate() {
    const CharacterMotor* m = motor();
    return m && !m->grounded();
}

void FallState::Activate() {
    MotorState::Activate();
    // Must follow the base Activate, which clears the exit flag.
    AllowStateExit();
}

void FallState::OnActiveStep(float dt) {
    CharacterMotor* m = motor();
    if (!m) return;
    // The shared float is read each step, so changes apply mid-fall.
    const float speed = AirMovement ? AirMovement->get() : AirSpeed;
    const glm::vec3 dir = m->moveDirection();
    m->steerInAir(dir * speed, m->airControl(), dt);
    if (glm::length(dir) > 0.1f) m->turnTowards(dir, dt);
    m->applyGravity(dt);
}

SharedFloat* FallState::sharedFloat(std::string_view name) const {
    return name == "AirMovement" ? AirMovement.get() : nullptr;
}

} // namespace engine
