#pragma once

namespace engine {
class Transform;
}

// The screens' camera glide toward a viewpoint: each step covers a share of the way that grows with
// the step's game time, so the glide looks the same at any frame rate (at 60 frames a second it covers
// `sharePerFrame` of what is left each frame) and stands still at time scale 0.
class CameraGlide {
public:
    // Moves and turns `camera` toward `target`; true once it is there (then placed exactly on it).
    static bool step(engine::Transform& camera, const engine::Transform& target, float sharePerFrame = 0.5f);
    // The share of the way a step of `dt` seconds covers.
    static float share(float sharePerFrame, float dt);
};
