#pragma once
#include "engine/core/Behaviour.h"

namespace Talmereth {

// A peg on the prize wheel's rim (with a solid 2D collider): it ticks when it hits the pointer.
class DotForSound : public engine::Behaviour {
public:
    void onCollisionEnter2D(const engine::Collision2D& collision) override;
};

} // namespace Talmereth
