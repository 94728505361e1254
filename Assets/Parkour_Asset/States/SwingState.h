#pragma once
#include "engine/motor/MotorState.h"

namespace engine {

// The game's "SwingState" state, placed in the controller's own namespace: a swing on a rope or a bar,
// started by a zone and moved along its arc as its settings say.
class SwingState : public MotorState {
public:
    std::string StateName() const override { return "SwingState"; }
    std::string StateIDName() const override { return "SwingState"; }
    bool TryActivate() override;
};

} // namespace engine
