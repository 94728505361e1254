#pragma once
#include "engine/core/Behaviour.h"

// Shows the rectangle banner when enabled, and hides it through desBigB (bound to a close control),
// but only once the first run is over (stored "1time" not 0).
class ShowBigB_ : public engine::Behaviour {
public:
    void ops(engine::Ops& o) override;
    void onEnable() override;
    void desBigB();
};
