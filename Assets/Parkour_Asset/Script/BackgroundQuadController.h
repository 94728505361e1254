#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class CameraRig;
} // namespace engine

// Keeps a background quad (a unit quad whose scale is its size) at quadDistance in front of the main
// camera, facing it, sized to the view with a fifth to spare on each axis. With a rig set, the quad is
// sized again whenever the rig's field of view changes; without one it is sized once, from the camera.
class BackgroundQuadController : public engine::Behaviour {
public:
    engine::Ref<engine::CameraRig> virtualCamera;
    engine::Ref<engine::Object> quadTransform;
    float quadDistance = 10.0f;
    float lastFOV = 0.0f;

    void fields(engine::Fields& f) override;
    void start() override;
    void lateUpdate() override;

    void UpdateQuadSize();
    void PositionQuadInFrontOfCamera();

private:
    engine::Ref<engine::Camera> mainCamera_;
};
