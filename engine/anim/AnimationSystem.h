#pragma once

namespace engine {

// Evaluates an engine's animators. Nothing animates yet.
class AnimationSystem {
public:
    // Step 5 of the frame, after the after-frame entry points: poses, then inverse kinematics.
    void evaluate(float /*dt*/) {}
};

} // namespace engine
