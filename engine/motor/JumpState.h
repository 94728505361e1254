#pragma once
#include "engine/motor/MotorState.h"

namespace engine {

// A jump: on its input, on the ground (or a moment after leaving it), the character is thrown up to
// JumpHeight and steered in the air (the base's AirSpeed and AirControl). It allows its exit once the
// character stops rising.
//
// Scene fields: "JumpHeight", "CoyoteTime" (seconds after leaving the ground in which it still starts).
class JumpState : public MotorState {
public:
    float JumpHeight = 1.5f;
    float CoyoteTime = 0.15f;

    void fields(Fields& f) override;
    bool TryActivate() override;
    void Activate() override;
    void TryExitState() override;
};

} // namespace engine
