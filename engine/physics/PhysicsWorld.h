#pragma once

namespace engine {

// The 3D physics of an engine. Nothing simulates yet: bodies and colliders come with the physics.
class PhysicsWorld {
public:
    // Step 2 of the frame, after the behaviours' physics step: simulate one fixed step, then report
    // contacts.
    void step(float /*dt*/) {}
};

} // namespace engine
