#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Ref.h"

namespace engine {
class CharacterMotor;
class Collider;
} // namespace engine

// What the mode and state gates (CheckModes, CheckState) share: a trigger on the gate's own object that
// reacts only when the character's own object (not a child of it) enters, and, on a match, raises
// onTriggerEnter with the entering collider's object and onCoreObject with the character's core object
// (or the root of the collider's hierarchy when it has none). A Player looked up (not set in the scene)
// is looked up again once it is switched off, so the gate follows a character swap.
class CheckGate : public engine::Behaviour {
public:
    engine::Ref<engine::CharacterMotor> Player; // the first one in the scene when empty
    // "onTriggerEnter" in scene files (the entry point has the name in code).
    engine::BoundEvent onTriggerEnterEvent;
    engine::BoundEvent onCoreObject;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

protected:
    // Whether the character is in the expected mode or state; logs the match or the mismatch and runs
    // the gate's own steps of a match before the events.
    virtual bool check(engine::CharacterMotor& player) = 0;

private:
    engine::Ref<engine::Collider> triggerCollider;
    bool playerFound_ = false; // Player was looked up, not set in the scene
};
