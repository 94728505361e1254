#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// A character-trial point on a course: the runner touching it stops the time and opens the trial offer
// for `charactervalue`; each point fires once per scene load.
class EnableCharacterTryPanel : public engine::Behaviour {
public:
    engine::Ref<engine::Object> TryPanel;
    int charactervalue = 1;

    void fields(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;
};
