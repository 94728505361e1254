#pragma once

namespace engine {

// Places and aims the main camera from an engine's camera rigs. No rigs yet.
class CameraRigs {
public:
    // Step 5 of the frame, after animation.
    void update(float /*dt*/) {}
};

} // namespace engine
