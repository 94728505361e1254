#pragma once
#include "engine/motor/MotorState.h"

// The controller's "PoleJump" state: a vault on a pole, started by a zone and moved as its settings say
// (a launch over the obstacle, landing); when it allows its exit it first sets the exit status to
// ExitStatus.
class PoleJump : public engine::MotorState {
public:
    int ExitStatus = 0;

    void fields(engine::Fields& f) override;
    std::string StateName() const override { return "PoleJump"; }
    std::string StateIDName() const override { return "PoleJump"; }
    void Activate() override;
    void AllowStateExit() override;
};
