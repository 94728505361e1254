/*
 * Answers a character entering the trigger by calling its motor: the state first, then the mode,
 * the reactions and last the event, so listeners run after the motor has been asked to change.
 * Scene data fills the members through fields(), and ops() publishes KelsaExit by name.
 */
#include "engine/motor/MotorZone.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/motor/MotorReaction.h"
#include "engine/physics/Collider.h"

namespace engine {

ENGINE_COMPONENT(MotorZone);

void MotorZone::fields(Fields& f) {
    f("StateID", StateID);
    f("ModeID", ModeID);
    f("Ability", Ability);
    f("Points", Points);
    f("Reactions", Reactions);
    f("OnEnter", OnEnter);
}

void MotorZone::ops(Ops& o) {
    o("KelsaExit", &MotorZone::KelsaExit);
}

void MotorZone::onTriggerEnter(Collider& other) {
    // The character's own collider, not those of its parts, so that one entry starts one state.
    CharacterMotor* motor = other.object().getComponent<CharacterMotor>();
    if (!motor || !motor->isActiveAndEnabled()) return;
    // Tested again before the later steps, since a call in between may destroy this zone.
    const Ref<MotorZone> self(this);
    if (StateID) motor->State_Activate(StateID, this);
    if (ModeID && self) motor->Mode_Activate(ModeID, Ability);
    for (const Ref<MotorReaction>& r : Reactions)
        if (r && self) r->_TryReact(other);
    if (self) OnEnter.invoke(OpArg(Ref<Object>(&motor->object())));
}

void MotorZone::KelsaExit() {
    setEnabled(true);
}

} // namespace engine
