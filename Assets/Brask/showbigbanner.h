#pragma once
#include "engine/core/Behaviour.h"

// Shows the rectangle banner while its object is enabled.
class showbigbanner : public engine::Behaviour {
public:
    void onEnable() override;
    void onDisable() override;
};
