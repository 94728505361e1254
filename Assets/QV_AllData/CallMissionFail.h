#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

// Switched on by the scene when a mission ends in failure (the revive refused, a death cut-scene):
// the blood overlay at once, the gameplay interface hidden, and 3 s later the mission's fail flow,
// unless an accepted revive calls it off first.
class CallMissionFail : public engine::Behaviour {
public:
    engine::Ref<engine::Object> GamepLYA; // the gameplay interface

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void onEnable() override;

    void ss();
    // The fail called off: no fail flow, the gameplay interface back, and the relay switched off so
    // that the next fail starts it afresh.
    void Cancel();
};
