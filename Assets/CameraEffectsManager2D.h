#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace engine {
class CameraRig;
}

// A panel of named presets for a camera rig, one operation each, for buttons and scene events: zooms,
// shakes, dutch tilt, dolly moves, follow damping, top-down, over-the-shoulder, pull-back, focus and
// reset. The rig's follow offset, damping and field of view are read once, before the first frame;
// zoom-out, the dolly moves, the pull-back and the reset always refer to those. Timed presets glide
// linearly over their time and are not tracked: two on one setting both write it until each ends.
class CameraEffectsManager2D : public engine::Behaviour {
public:
    engine::Ref<engine::CameraRig> virtualCamera;
    float zoomedFOV = 30.0f;
    float smallShakeAmplitude = 1.0f;
    float smallShakeFrequency = 1.0f;
    float heavyShakeAmplitude = 3.0f;
    float heavyShakeFrequency = 3.0f;
    float dutchTiltAngle = 20.0f;
    float dollyMoveOffset = 3.0f;
    float focusPullFOV = 30.0f;
    float focusPullDuration = 1.5f;
    float slowFollowDamping = 5.0f;
    float fastFollowDamping = 0.2f;
    float topDownHeight = 10.0f;
    float shoulderOffsetX = 1.0f;
    float shoulderOffsetY = 2.0f;
    float shoulderOffsetZ = -3.0f;
    float pullBackHeight = 5.0f;
    float pullBackDistance = -10.0f;
    float pullBackFOV = 60.0f;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void start() override;

    void ZoomIn();
    void ZoomOut();
    void FocusPull();
    void Zoom_Range(float range);
    void StartSmallShake();
    void StartHeavyShake();
    void StopShake();
    void EnableDutchTilt();
    void DisableDutchTilt();
    void DollyMoveLeft();
    void DollyMoveRight();
    void SlowFollow();
    void FastFollow();
    void SwitchToTopDownView();
    void SwitchToOverShoulderRight();
    void SwitchToOverShoulderLeft();
    void DramaticPullBack();
    void FocusOnTarget(engine::Object* newTarget);
    void RotateAroundTarget(const glm::vec3& axis, float speed);
    void ResetCamera();

    const glm::vec3& originalFollowOffset() const { return originalFollowOffset_; }
    float originalFOV() const { return originalFOV_; }

private:
    enum class Glide { FieldOfView, FollowOffset, FollowDamping };
    void glide(Glide what, glm::vec3 target, float seconds);
    engine::Sequence glideSequence(Glide what, glm::vec3 target, float seconds);
    // The setting's value now (damping: the X damping), or false when the rig cannot give it.
    bool value(Glide what, glm::vec3& out) const;
    void set(Glide what, const glm::vec3& v);

    glm::vec3 originalFollowOffset_{0.0f};
    float originalFOV_ = 60.0f;
    float originalXDamping_ = 0.0f;
    float originalYDamping_ = 0.0f;
    float originalZDamping_ = 0.0f;
    bool hasFollowBody_ = false;
};
