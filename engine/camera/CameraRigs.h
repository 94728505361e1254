#pragma once
#include "engine/core/Ref.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

class Camera;
class CameraRig;

// Places and aims the main camera from an engine's camera rigs (see CameraRig).
class CameraRigs {
public:
    CameraRigs();
    ~CameraRigs();

    // Step 5 of the frame, after animation: every live rig steps by the frame's game time, then the live
    // rig of highest priority (the latest to come alive among equals) drives the main camera, blended
    // from the picture before it for its blend time when it has just taken over (a cut when that picture
    // was another camera's, such as the last one of the scene before).
    void update(float dt);

    // The rig that drives the camera (after the last update), or null.
    CameraRig* liveRig() const { return live_.get(); }
    bool isBlending() const { return blendLeft_ > 0.0f; }

    // Live rigs come and go (their onEnable and onDisable); add returns the rig's order of coming alive.
    uint64_t add(CameraRig* rig);
    void remove(CameraRig* rig);
    const std::vector<CameraRig*>& rigs() const { return rigs_; }

private:
    std::vector<CameraRig*> rigs_;
    uint64_t counter_ = 0;
    Ref<CameraRig> live_;
    bool hasShot_ = false;
    Ref<Camera> shotCamera_; // the camera that showed the last picture
    glm::vec3 lastPosition_{0.0f};
    glm::quat lastRotation_{1, 0, 0, 0};
    float lastFov_ = 60.0f;
    glm::vec3 fromPosition_{0.0f};
    glm::quat fromRotation_{1, 0, 0, 0};
    float fromFov_ = 60.0f;
    float blendLeft_ = 0.0f;
    float blendTime_ = 0.0f;
};

} // namespace engine
