#pragma once
#include "engine/core/Behaviour.h"

// Shows the rectangle banner whenever its object is enabled; leaves it as it is when disabled.
class OnlyEnableBanner : public engine::Behaviour {
public:
    void onEnable() override;
};
