#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class PlayerScript;

// The edge of a platform or of a side wall: a runner leaving its trigger jumps.
class EdgeWall : public engine::Behaviour {
public:
    engine::Ref<PlayerScript> player; // found when the scene starts

    void start() override;
    void onTriggerExit(engine::Collider& other) override;
};
