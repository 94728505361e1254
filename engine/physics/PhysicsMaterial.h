#pragma once
#include "engine/core/Fields.h"

namespace engine {

// How a collider's surface meets another: friction (0 slides like ice, 1 or more grips) and
// bounciness (0 no bounce, 1 no loss of speed). Where two colliders touch, the two values are averaged.
// A collider holds its material by value; setMaterial() swaps it at run time.
struct PhysicsMaterial {
    float friction = 0.6f;
    float bounciness = 0.0f;

    void fields(Fields& f) {
        f("friction", friction);
        f("bounciness", bounciness);
        if (f.reading() && (!(friction >= 0.0f) || !(bounciness >= 0.0f) || bounciness > 1.0f))
            f.fail("friction must be 0 or more and bounciness from 0 to 1");
    }
    bool operator==(const PhysicsMaterial&) const = default;
};

} // namespace engine
