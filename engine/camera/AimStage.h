#pragma once
#include "engine/camera/CameraStage.h"

namespace engine {

// Turns the camera toward the rig's look-at target, or where it will be lookaheadTime seconds on at its
// present speed; the heading and the pitch each close the gap with their own damping.
class AimStage : public CameraStage {
public:
    glm::vec3 trackedObjectOffset{0.0f};
    float lookaheadTime = 0.0f;
    float lookaheadSmoothing = 0.3f; // damping of the measured speed
    bool lookaheadIgnoreY = false;
    float horizontalDamping = 0.5f;
    float verticalDamping = 0.5f;

    void fields(Fields& f) override;
    void reset() override { hasLast_ = false; }
    // `lead` moves the point looked at (another stage's say, such as a camera that climbed over the
    // target looking ahead of it).
    glm::quat aim(const CameraRig& rig, const glm::vec3& position, const glm::quat& rotation, float dt,
                  bool snap, const glm::vec3& lead = glm::vec3(0.0f));

private:
    glm::vec3 last_{0.0f};
    glm::vec3 velocity_{0.0f};
    bool hasLast_ = false;
};

} // namespace engine
