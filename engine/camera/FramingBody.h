#pragma once
#include "engine/camera/CameraStage.h"

namespace engine {

// Moves the camera, without turning it, so that the follow target (plus trackedObjectOffset) stays at
// cameraDistance in front of it and inside a dead zone around the screen point (screenX, screenY):
// within the zone the camera keeps still sideways; out of it, it moves until the target is back on the
// zone's edge, each camera axis (X right, Y up, Z forward) damped on its own.
class FramingBody : public CameraBody {
public:
    glm::vec3 trackedObjectOffset{0.0f};
    float cameraDistance = 10.0f;
    float deadZoneWidth = 0.0f; // fractions of the screen
    float deadZoneHeight = 0.0f;
    float screenX = 0.5f;
    float screenY = 0.5f;
    float xDamping = 1.0f;
    float yDamping = 1.0f;
    float zDamping = 1.0f;

    void fields(Fields& f) override;
    glm::vec3 place(const CameraRig& rig, const glm::vec3& position, const glm::quat& rotation, float dt,
                    bool snap) override;
};

} // namespace engine
