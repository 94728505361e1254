/*
 * Supplies the state test behind CheckGate's trigger handling; its result decides whether the base
 * class raises the events for this entry.
 */
#include "CheckState.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/motor/MotorState.h"

ENGINE_COMPONENT(CheckState);

void CheckState::fields(engine::Fields& f) {
    f("Player", Player);
    f("TargetState", TargetState);
    // The key differs from the member's name, because onTriggerEnter is already the collision
    // callback in the base class.
    f("onTriggerEnter", onTriggerEnterEvent);
    f("onCoreObject", onCoreObject);
}

bool CheckState::check(engine::CharacterMotor& player) {
    const engine::MotorState* state = player.ActiveState();
    // The null test comes first, so a character without an active state fails the check and is
    // logged as "None".
    if (!state || !(state->ID == TargetState)) {
        engine::Log::info(std::string("Player entered trigger but is in state: ")
                              .append(state ? state->ID.name() : "None")
                              .append(" (expected ")
                              .append(TargetState.name())
                              .append(")"));
        return false;
    }
    engine::Log::info(std::string("Player entered trigger in state: ").append(state->ID.name()));
    OnStateConditionMet();
    return true;
}

void CheckState::OnStateConditionMet() {
    engine::Log::info("Condition met! Player is in the correct state.");
}
