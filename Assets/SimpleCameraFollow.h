#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

// Turns its camera toward a target (world up as up) and eases the camera's field of view toward
// targetFOV; it does not move the camera. lookSpeed and fovSpeed are rates per second: the same turn
// and zoom at any frame rate.
class SimpleCameraFollow : public engine::Behaviour {
public:
    engine::Ref<engine::Object> target;
    float lookSpeed = 5.0f;
    float targetFOV = 40.0f;
    float fovSpeed = 2.0f;

    void fields(engine::Fields& f) override;
    void awake() override;
    void update() override;

private:
    engine::Ref<engine::Camera> camera_;
};
