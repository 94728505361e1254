#pragma once
#include "engine/core/Behaviour.h"

// Sets its light's intensity to the race manager's light amount when its scene starts.
class LightSettings : public engine::Behaviour {
public:
    void start() override;
};
