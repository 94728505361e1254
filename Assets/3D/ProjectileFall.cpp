/*
 * Boosts the motor's shared air floats and weakens its gravity float during a fall, then writes
 * the recorded values back. awake finds the motor and the floats and records their starting
 * values, OnStateChange turns motor events into one enter and one exit per fall, and update adds
 * the forward push. Fall values are computed from the recorded values, not the current ones, so
 * repeated falls do not compound.
 */
#include "3D/ProjectileFall.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/motor/MotorState.h"
#include "engine/motor/SharedFloat.h"

ENGINE_COMPONENT(ProjectileFall);

namespace {
// Matched as a substring when looking for the state's float, but exactly when testing the active
// state.
constexpr const char* kFall = "Fall";
} // namespace

void ProjectileFall::fields(engine::Fields& f) {
    f("fallForwardMultiplier", fallForwardMultiplier);
    f("gravityMultiplier", gravityMultiplier);
    f("airMovementVar", airMovementVar);
    f("airControlVar", airControlVar);
    f("gravityPowerVar", gravityPowerVar);
}

void ProjectileFall::awake() {
    animal = getComponent<engine::CharacterMotor>();
    if (!animal) {
        engine::Log::error("TessmarProjectileFall: No Ondrel component found!");
        setEnabled(false);
        return;
    }
    TryFindVariables();
    if (!airMovementVar || !airControlVar || !gravityPowerVar) {
        engine::Log::warning("TessmarProjectileFall: Some FloatVar references are missing. Not all "
                             "parameters will be modified.");
        // isSetup stays false, so the floats and the always-forward setting are left alone, while
        // state tracking and the push in update still work.
        return;
    }
    originalAirMovement = airMovementVar->get();
    originalAirControl = airControlVar->get();
    originalGravityPower = gravityPowerVar->get();
    isSetup = true;
}

// Without a scene reference, the air movement is the "AirMovement" shared float of the first state
// whose name or key name holds "Fall".
void ProjectileFall::TryFindVariables() {
    if (airMovementVar || !animal) return;
    for (const engine::Ref<engine::MotorState>& s : animal->states()) {
        if (!s) continue;
        if (s->StateName().find(kFall) == std::string::npos &&
            s->StateIDName().find(kFall) == std::string::npos)
            continue;
        airMovementVar = s->sharedFloat("AirMovement");
        return;
    }
}

void ProjectileFall::onEnable() {
    if (animal) animal->OnStateChange.add(this, &ProjectileFall::OnStateChange);
}

void ProjectileFall::onDisable() {
    if (!animal) return;
    animal->OnStateChange.remove(this, &ProjectileFall::OnStateChange);
    // No state change is heard once unsubscribed, so a fall in progress has to be undone here.
    if (isSetup) {
        airMovementVar->set(originalAirMovement);
        airControlVar->set(originalAirControl);
        gravityPowerVar->set(originalGravityPower);
    }
    if (isSetup && wasInFallState) animal->setAlwaysForward(alwaysForwardBefore);
}

bool ProjectileFall::inFall() const {
    return animal && animal->activeStateID().name() == kFall;
}

void ProjectileFall::OnStateChange(int /*stateID*/) {
    const bool fall = inFall();
    // Acts on the edges alone: entering twice would overwrite alwaysForwardBefore with the true
    // set by the first entry.
    if (fall && !wasInFallState) EnterFallState();
    if (!fall && wasInFallState) ExitFallState();
    wasInFallState = fall;
}

void ProjectileFall::EnterFallState() {
    if (!isSetup) return;
    // With the default multipliers an air movement of 5 becomes 10 and a gravity power of 1
    // becomes 0.3; air control is set outright.
    airMovementVar->set(originalAirMovement * fallForwardMultiplier);
    airControlVar->set(1.0f);
    gravityPowerVar->set(originalGravityPower * gravityMultiplier);
    alwaysForwardBefore = animal->AlwaysForward;
    animal->setAlwaysForward(true);
}

// The air values go back, and so does the forward movement: the character stops running forward by
// itself once it has landed.
void ProjectileFall::ExitFallState() {
    if (!isSetup) return;
    airMovementVar->set(originalAirMovement);
    airControlVar->set(originalAirControl);
    gravityPowerVar->set(originalGravityPower);
    animal->setAlwaysForward(alwaysForwardBefore);
}

void ProjectileFall::update() {
    if (wasInFallState && inFall() && animal && !animal->MovementDetected())
        animal->Move(glm::vec3(0.0f, 0.0f, fallForwardMultiplier));
}
