#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}
class PlayerScript;

// A debug label: the names of the runner's model, animator and body, every frame.
class DebugScript : public engine::Behaviour {
public:
    engine::Ref<PlayerScript> player;
    engine::Ref<engine::Text> debugText;

    void start() override;
    void update() override;
};
