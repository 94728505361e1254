#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <glm/glm.hpp>

namespace engine {
class Animator;
class CharacterController;
struct ControllerColliderHit;
} // namespace engine
class ParkourIK;

// The free-moving parkour character: walks and sprints relative to the main camera, jumps, vaults over
// low obstacles (W held before one), slides under bars and past obstacles (S), climbs walls tagged
// "Wall" when it walks into one and steps onto their top, with its hand and foot on the obstacle
// through ParkourIK. Everything moves per second of game time; the climb rises in the physics step.
//
// It writes the animator's "IsJumping" (from a jump's or a vault's take-off to the landing, when walls
// are not climbed), "IsClimbing" (from the wall contact to the top or the loss of the wall) and
// "Parkouring" (while hands are on an obstacle: vault, climb and the step onto the ledge).
class NeuroController : public engine::Behaviour {
public:
    float baseSpeed = 7.0f;
    float sprintSpeed = 10.0f; // with Left Shift held; also the divisor of "Speed"
    float jumpHeight = 2.0f;
    float gravity = 25.0f;    // units per second squared
    float airControl = 0.4f;  // share of the movement kept per second in the air
    float vaultHeight = 1.2f; // obstacles lower than this are vaulted
    engine::LayerMask obstacleLayer;
    float wallDetectionRange = 1.0f;
    float climbSpeed = 1.0f; // units per second up a wall

    void fields(engine::Fields& f) override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void fixedUpdate() override;

    bool isParkouring() const { return isParkouring_; }
    bool isClimbing() const;
    const glm::vec3& moveDirection() const { return moveDirection_; }
    float verticalVelocity() const { return verticalVelocity_; }

private:
    void takeParts();
    void subscribe(bool on);
    void movement(float dt, bool climbing);
    void parkour();
    void onHit(const engine::ControllerColliderHit& hit);
    void setAnimatorBool(const char* name, bool value);
    void endClimb(bool ontoLedge);
    void standUp();
    glm::vec3 facing() const;
    // Whether the standing capsule would meet anything: no room to stand up from a slide.
    bool headroomBlocked(float height, float radius) const;
    engine::Sequence Vault(glm::vec3 point);
    engine::Sequence Slide();
    engine::Sequence Mantle();

    engine::Ref<engine::CharacterController> controller_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<ParkourIK> parkourIK_;
    engine::Ref<engine::CharacterController> subscribed_;
    glm::vec3 moveDirection_{0.0f};
    float verticalVelocity_ = -2.0f;
    bool isParkouring_ = false;
    bool sliding_ = false;
    float standingHeight_ = 2.0f;
    glm::vec3 standingCenter_{0.0f, 1.0f, 0.0f};
    float standingStep_ = 0.3f;
};
