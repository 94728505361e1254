#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace engine {
class Camera;
class CameraRig;
} // namespace engine

class CameraEffectsManager;

// Keeps the player in the picture of a framing camera rig: when the player comes within the edge band
// of the screen or falls fast, the rig's damping is made quick, the rig is snapped to its present pose
// and pushed so that the player stays inside the padded screen area, until the player has been steady
// for half a second; then the damping eases back to what it was over half a second.
//
// A rig without a framing body gets one in place of its follow body when this component is created.
class CameraPlayerFocus : public engine::Behaviour {
public:
    engine::Ref<engine::Object> playerTransform;
    float edgeThreshold = 0.15f;
    float speedThreshold = 10.0f;
    float quickFollowSpeed = 10.0f; // the boundary push closes this share of the gap per second
    bool enforceScreenBoundaries = true;
    float screenBoundaryPadding = 0.05f;

    glm::vec3 lastPlayerPosition{0.0f};
    float fallSpeed = 0.0f;
    bool isPlayerFalling = false;

    void fields(engine::Fields& f) override;
    void awake() override;
    void start() override;
    void lateUpdate() override;
    void onDisable() override;

    bool IsPlayerNearScreenEdge() const;
    void EnforcePlayerOnScreen();
    bool isRefocusing() const { return refocusing_; }
    engine::CameraRig* virtualCamera() const { return rig_.get(); }

private:
    engine::Sequence EmergencyFocusPlayer();
    void restoreDamping();

    engine::Ref<engine::CameraRig> rig_;
    engine::Ref<engine::Camera> mainCamera_;
    engine::Ref<CameraEffectsManager> effects_;
    bool refocusing_ = false;
    bool playerByTag_ = false; // not set in the scene: the object tagged "Player"
    glm::vec3 found_{0.0f};    // the damping found when the refocus began
};
