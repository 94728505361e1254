#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

// A pane that shatters, with its sound, when the runner runs into its trigger.
class BrokeGlass : public engine::Behaviour {
public:
    engine::Ref<engine::Object> SoundBroke;

    void fields(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;
};
