#pragma once
#include "engine/motor/MotorState.h"

namespace ParkourAnimation {

// The controller's "Swing" state: a swing, started by a zone and moved along its arc as its settings
// say. It only names itself.
class SwingBehaviour : public engine::MotorState {
public:
    std::string StateName() const override { return "Swing"; }
    std::string StateIDName() const override { return "Swing"; }
};

} // namespace ParkourAnimation
