#pragma once
#include "engine/core/Behaviour.h"

// Keeps its object on the x and z where its scene started it; only its height may change.
class ApplyNegativeXForce : public engine::Behaviour {
public:
    void start() override;
    void update() override;

private:
    float initialX = 0.0f;
    float initialZ = 0.0f;
};
