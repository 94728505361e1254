#pragma once
#include "CheckGate.h"
#include "engine/motor/StateKey.h"

// A trigger that reacts only when the character enters it in the expected state: it then raises its
// events.
class CheckState : public CheckGate {
public:
    engine::StateKey TargetState;

    void fields(engine::Fields& f) override;
    void OnStateConditionMet();

protected:
    bool check(engine::CharacterMotor& player) override;
};
