#pragma once

namespace engine {

// The 2D physics of an engine. Nothing simulates yet.
class PhysicsWorld2D {
public:
    // Step 2 of the frame, after the 3D step.
    void step(float /*dt*/) {}
};

} // namespace engine
