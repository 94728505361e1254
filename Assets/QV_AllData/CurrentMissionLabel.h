#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// Shows the level handed over by the level selection: "LEVEL n" for CurrentMission n - 1.
// A stand-in for the mission manager's level text until the play scene lands.
class CurrentMissionLabel : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label;

    void fields(engine::Fields& f) override;
    void start() override;
};
