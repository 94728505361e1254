#pragma once
#include "engine/core/DebugPicture.h"
#include "engine/physics/PhysicsQueries.h"

#include <vector>

class btCollisionWorld;

namespace engine {

class Collider;
class Rigidbody;

// The lines of the 3D physics' debug picture: the colliders' outlines as Bullet draws their shapes
// (static grey, triggers yellow, dynamic bodies orange, asleep green, kinematic bodies blue, character
// controllers cyan), and rays to their hit in white with the hit's normal in red, misses faint.
class PhysicsOutlines {
public:
    static void draw(btCollisionWorld& world, const std::vector<Rigidbody*>& bodies,
                     const std::vector<Collider*>& own, const std::vector<PhysicsQueries::KeptRay>& rays,
                     std::vector<DebugSegment>& out);
};

} // namespace engine
