#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace engine {
class CameraRig;
}

// Sets up the framing of the camera rig on its object once, before the first frame (tracked-object
// offset, dead-zone width, X and Y damping), and shakes it on request.
class IsometricCamera : public engine::Behaviour {
public:
    void fields(engine::Fields& f) override;
    void start() override;

    // Noise amplitude `intensity` at once, back to 0 after `duration` seconds of game time. Shakes are
    // not tracked: of two overlapping ones the first to end stills the camera.
    void Shake(float intensity, float duration);

private:
    engine::Sequence shake(float intensity, float duration);

    glm::vec3 followOffset{-8.0f, 12.0f, 0.0f};
    float deadzoneWidth = 0.2f;
    float damping = 0.5f;
    engine::Ref<engine::CameraRig> rig_;
};
