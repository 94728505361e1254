#pragma once
#include "engine/core/Behaviour.h"

// A coin pickup: the runner touching it hears its sound and gets 5 coins; the coin vanishes at once
// and its object goes 3 s later, when the sound is over.
class Coins_Collect : public engine::Behaviour {
public:
    void ops(engine::Ops& o) override;
    void onTriggerEnter(engine::Collider& other) override;

    void ss();

private:
    bool taken_ = false;
};
