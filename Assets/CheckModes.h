#pragma once
#include "CheckGate.h"
#include "engine/motor/ModeKey.h"

// A trigger that reacts only when the character enters it playing the expected mode: it then pins the
// gate's ability on the character and raises its events.
class CheckModes : public CheckGate {
public:
    engine::ModeKey TargetMode;
    int ability = 0;

    void fields(engine::Fields& f) override;
    void OnModeConditionMet();

protected:
    bool check(engine::CharacterMotor& player) override;
};
