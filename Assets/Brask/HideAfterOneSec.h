#pragma once
#include "engine/core/Behaviour.h"

// Hides its own object 1.2 s after it is switched on (a label that flashes up).
class HideAfterOneSec : public engine::Behaviour {
public:
    void ops(engine::Ops& o) override;
    void onEnable() override;

    void ss();
};
