#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/BoundEvent.h"

#include <string>

// Raises its event when an object of the given tag enters its trigger.
class OnTrigger_Enter : public engine::Behaviour {
public:
    std::string HitTag = "Player";
    engine::BoundEvent onTriggerEnterEvent; // the scene field "onTriggerEnter"

    void fields(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;
};
