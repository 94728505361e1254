#pragma once
#include "engine/motor/MotorState.h"

namespace engine {

// Walking and running on the ground where the movement input points, turning toward it. It starts on
// the ground whenever there is movement input and no mode plays; any state may take over.
//
// Scene fields: "Speed" (at full input), "Acceleration" (units a second, per second).
class LocomotionState : public MotorState {
public:
    float Speed = 6.0f;
    float Acceleration = 30.0f;

    void fields(Fields& f) override;
    bool TryActivate() override;
    void Activate() override;
    void OnActiveStep(float dt) override;
    void TryExitState() override { AllowStateExit(); }
};

} // namespace engine
