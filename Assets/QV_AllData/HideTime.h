#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Sequence.h"

// Switches its own object off `time` seconds of game time after each time it is enabled.
class HideTime : public engine::Behaviour {
public:
    float time = 3.0f;

    void fields(engine::Fields& f) override;
    void onEnable() override;

private:
    engine::Sequence Hide();
};
