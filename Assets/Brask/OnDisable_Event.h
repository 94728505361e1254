#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/BoundEvent.h"

// Raises its event each time its object is switched off.
class OnDisable_Event : public engine::Behaviour {
public:
    engine::BoundEvent On_Disable;

    void fields(engine::Fields& f) override;
    void onDisable() override;
};
