/*
 * Runs the slide as a state of the motor: Activate fixes the direction and the starting speed,
 * OnActiveStep spends that speed, and TryExitState allows the exit once time and headroom permit.
 * The stance lowered in Activate is put back in ExitState.
 */
#include "engine/motor/SlideState.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/physics/Physics.h"

#include <algorithm>

namespace engine {

ENGINE_COMPONENT(SlideState);

void SlideState::fields(Fields& f) {
    MotorState::fields(f);
    f("SlideSpeed", SlideSpeed);
    f("Duration", Duration);
    f("Friction", Friction);
    f("CrawlSpeed", CrawlSpeed);
}

void SlideState::Activate() {
    MotorState::Activate();
    CharacterMotor* m = motor();
    if (!m) return;
    direction_ = m->forward();
    const glm::vec3 v = m->velocity();
    // Falling speed is left out: a velocity of (6, -5, 8) gives 10, which beats the default 7 and
    // is kept.
    speed_ = std::max(glm::length(glm::vec3(v.x, 0.0f, v.z)), SlideSpeed);
    m->Stance_Set(m->CrouchStance);
}

void SlideState::OnActiveStep(float dt) {
    CharacterMotor* m = motor();
    if (!m) return;
    // With the defaults, 7 falls to 4.2 after 0.7 seconds; only from then on does CrawlSpeed hold
    // it up.
    speed_ = std::max(speed_ - Friction * dt, 0.0f);
    if (ActiveTime() >= Duration) speed_ = std::max(speed_, CrawlSpeed); // still here: no room to stand
    if (m->grounded())
        m->moveOnGround(direction_ * speed_, 1e6f, dt);
    else
        m->applyGravity(dt);
}

bool SlideState::roomToStand() const {
    const CharacterMotor* m = motor();
    // With height() 2 and CrouchHeight 1 the ray starts 0.5 up and ends at 2.1.
    const glm::vec3 from = m->position() + glm::vec3(0.0f, m->CrouchHeight * 0.5f, 0.0f);
    // The full height, less the crouching part the capsule has now.
    return !Physics::raycast(from, glm::vec3(0, 1, 0), m->height() + 0.1f - m->CrouchHeight * 0.5f,
                             m->GroundLayers, QueryTriggerInteraction::Ignore);
}

void SlideState::TryExitState() {
    const CharacterMotor* m = motor();
    if (m && ActiveTime() >= Duration && roomToStand()) AllowStateExit();
}

void SlideState::ExitState() {
    MotorState::ExitState();
    if (CharacterMotor* m = motor()) m->Stance_Reset();
}

} // namespace engine
