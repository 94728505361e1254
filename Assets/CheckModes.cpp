/*
 * Supplies the mode test behind CheckGate's trigger handling: a mismatch is logged and ends the
 * entry, a match pins the ability and lets the base class go on to its events.
 */
#include "CheckModes.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/motor/MotorMode.h"

ENGINE_COMPONENT(CheckModes);

void CheckModes::fields(engine::Fields& f) {
    f("Player", Player);
    f("TargetMode", TargetMode);
    f("ability", ability);
    f("onTriggerEnter", onTriggerEnterEvent);
    f("onCoreObject", onCoreObject);
}

bool CheckModes::check(engine::CharacterMotor& player) {
    const engine::MotorMode* mode = player.ActiveMode();
    // No active mode counts as a mismatch and is logged as "None".
    if (!mode || !(mode->ID == TargetMode)) {
        engine::Log::info(std::string("Player entered trigger but is in mode: ")
                              .append(mode ? mode->Name() : "None")
                              .append(" (expected ")
                              .append(TargetMode.name())
                              .append(")"));
        return false;
    }
    engine::Log::info(std::string("Player entered trigger in mode: ").append(mode->Name()));
    OnModeConditionMet();
    // Done before returning true, so the ability is already pinned when listeners of the gate's
    // events run.
    player.Mode_Pin_Ability(ability);
    return true;
}

void CheckModes::OnModeConditionMet() {
    engine::Log::info("Condition met! Player is in the correct mode.");
}
