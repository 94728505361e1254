#pragma once
#include "engine/core/Behaviour.h"

// Turns its object about its own vertical axis by one degree per second of game time.
class RotateCamera : public engine::Behaviour {
public:
    void update() override;
};
