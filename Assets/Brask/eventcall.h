#pragma once
#include "engine/core/Behaviour.h"

// Logs the open-world analytics event, with the profile's current player, when its scene starts.
class eventcall : public engine::Behaviour {
public:
    void start() override;
};
