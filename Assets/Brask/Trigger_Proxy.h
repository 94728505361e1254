#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/BoundEvent.h"

#include <string>

// Passes its trigger's entries, exits and (when asked) stays of one tag on to scene events.
class Trigger_Proxy : public engine::Behaviour {
public:
    std::string TagName = "Player";
    bool isTriggerStay = false;
    engine::BoundEvent OnTrigger_Enter;
    engine::BoundEvent OnTrigger_Exit;
    engine::BoundEvent On_TriggerStay;

    void fields(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
};
