#pragma once
#include "engine/core/Ref.h"
#include "engine/motor/MotorState.h"

namespace engine {

// Falling: whenever the character is off the ground. It is steered toward the movement input at the
// air movement speed by the motor's air control, under the motor's gravity; any state may take over.
//
// Scene field: "AirMovement" (a shared float: the horizontal speed steered toward; without it the base's
// AirSpeed).
class FallState : public MotorState {
public:
    Ref<SharedFloat> AirMovement;

    void fields(Fields& f) override;
    bool TryActivate() override;
    void Activate() override;
    void OnActiveStep(float dt) override;
    void TryExitState() override { AllowStateExit(); }
    // The state's public shared float of that name ("AirMovement"), or null.
    SharedFloat* sharedFloat(std::string_view name) const override;
};

} // namespace engine
