#pragma once
#include "engine/motor/MotorState.h"

namespace engine {

// Standing on the ground: the character brakes to a stop. It starts whenever the character is on the
// ground, so it is the last resort there (give it the lowest priority), and any state may take over.
//
// Scene field: "Braking" (units a second, per second).
class IdleState : public MotorState {
public:
    float Braking = 30.0f;

    void fields(Fields& f) override;
    bool TryActivate() override;
    void Activate() override;
    void OnActiveStep(float dt) override;
    void TryExitState() override { AllowStateExit(); }
};

} // namespace engine
