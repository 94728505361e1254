#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class CameraRig;
}
class VectorController;

// The sensing runner's camera: eases the camera rig's field of view by the runner's speed state
// (boosting, sprinting, running) and shakes it on a hard landing.
class VectorCamera : public engine::Behaviour {
public:
    engine::Ref<engine::CameraRig> vcam;
    engine::Ref<VectorController> player; // the scene's runner, found when the scene starts
    float normalFOV = 60.0f;
    float sprintFOV = 65.0f;
    float boostFOV = 70.0f;
    float fallShakeIntensity = 0.5f;

    void fields(engine::Fields& f) override;
    void start() override;
    // After the characters' frame, so that it follows this frame's sprint.
    void lateUpdate() override;
};
