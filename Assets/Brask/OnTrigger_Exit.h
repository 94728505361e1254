#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/BoundEvent.h"

#include <string>

// Raises its event when an object of the given tag leaves its trigger.
class OnTrigger_Exit : public engine::Behaviour {
public:
    std::string HitTag = "Player";
    engine::BoundEvent onTriggerExitEvent; // the scene field "onTriggerExit"

    void fields(engine::Fields& f) override;
    void onTriggerExit(engine::Collider& other) override;
};
