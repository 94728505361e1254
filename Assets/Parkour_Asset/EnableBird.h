#pragma once
#include "engine/core/Behaviour.h"

// The bird release: when its object is switched on, the open-world manager shows the chosen bird.
class EnableBird : public engine::Behaviour {
public:
    void onEnable() override;
};
