#pragma once
#include "engine/motor/MotorState.h"

// The controller's "Zipline" state: hanging from a cable, started by a zone and moved along its points
// as its settings say; when it allows its exit it first sets the exit status to StateExitStatus_.
class Zipline : public engine::MotorState {
public:
    int StateExitStatus_ = 0;

    void fields(engine::Fields& f) override;
    std::string StateName() const override { return "Zipline"; }
    std::string StateIDName() const override { return "Zipline"; }
    void Activate() override;
    void AllowStateExit() override;
};
