#pragma once

namespace engine {

// Runs an engine's tweens. No tweens yet.
class Tweens {
public:
    // Step 4 of the frame, after the calls by operation name.
    void update(float /*dt*/) {}
};

} // namespace engine
