#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Animator;
class Object;
class ParticleSystem;
class Rigidbody;
} // namespace engine

// What the player's runner (PlayerScript) and the rivals (Enemy) share: the self-running movement
// model's flags, speeds and probes, the animator parameters it drives and the moves that both make
// alike. Each move is a timed sequence guarded by its can-flag: a start while the flag is clear ends
// at once, so repeated starts collapse into one running move.
//
// A move may be started by a course piece, which then owns the sequence; the sequence stops touching
// the runner once the runner is gone.
class RaceRunner : public engine::Behaviour {
public:
    // Guards of the moves.
    bool canClimb = true;
    bool canJump = true;
    bool canMoveForward = true;
    bool canSlide = true;
    bool canPuff = true;
    bool canVault = true;
    // Written by the race manager: running and steering only while set.
    bool canMove = true;

    float forwardMoveSpeed = 7.0f; // units per second along world +Z
    float defaultForwardMoveSpeed = 0.0f;
    float upMoveSpeed = 4.0f;        // climbing, units per second
    float raycastMaxDistance = 0.6f; // length of the wall probes
    engine::LayerMask environment;   // the layers every probe hits
    float jumpStrength = 5.5f;       // impulse of Jump
    float defaultJumpStrength = 0.0f;
    float obstaclesJumpStrength = 5.0f; // impulse of JumpOverObstacles
    float rotationSmoothing = 0.2f;     // lean interpolation per physics step
    glm::quat leftRotationTarget{1, 0, 0, 0};
    glm::quat rightRotationTarget{1, 0, 0, 0};

    // Probe results of the last physics step.
    bool grounded = false;
    bool onLeftWall = false;
    bool onRightWall = false;
    bool onFrontWall = false;
    bool onFrontWallSecondary = false;
    glm::vec3 forceDirection{0.0f, 1.0f, 0.0f}; // direction of the jump impulses

    engine::Ref<engine::Object> lastCheckpoint;     // the last checkpoint passed: where a fall ends
    engine::Ref<engine::Object> raycastPositionTop; // origin of the high probe
    engine::Ref<engine::Rigidbody> playerRigidbody;
    engine::Ref<engine::Animator> playerAnimator; // the model's animator
    engine::Ref<engine::Object> playerBody;       // the model, which leans
    engine::Ref<engine::ParticleSystem> jumpPuff;
    engine::Ref<engine::ParticleSystem> landPuff;

    void fields(engine::Fields& f) override;
    // The moves course pieces start by name: Jump, JumpOverObstacles, Vault, PerformSlide.
    void ops(engine::Ops& o) override;
    void awake() override;

    // The moves that course pieces start (a runner and a rival make them differently or alike).
    virtual engine::Sequence Jump() = 0;
    virtual engine::Sequence PerformSlide() = 0;
    engine::Sequence JumpOverObstacles();
    engine::Sequence Vault();
    engine::Sequence LandPuff();

    // Speeds back at their defaults, the speed-up effects cleared.
    virtual void ResetMovementValues() = 0;
    // Back at the last checkpoint (the start until one is passed), standing still with the movement
    // values reset: where a fall off the course ends.
    void PutBackAtCheckpoint();

    // Adds to the speeds and to the animator's playback speed (the gains of course pieces).
    void addGains(float forward, float jump, float animatorSpeed);
    float animatorSpeed() const;
    void setAnimatorSpeed(float speed);
    void setAnimatorBool(int hash, bool value);
    void setAnimatorTrigger(int hash);

    // Parameter hashes of the animator bools and triggers the movement drives.
    static const int kGrounded, kLeftWall, kRightWall, kFrontWall, kJump, kSlide, kLongSlide, kCanRun,
        kJumpOverObstacles, kVault;

protected:
    // Casts a probe from an origin object (or from the runner itself when `origin` is null).
    bool probe(const engine::Ref<engine::Object>& origin, const glm::vec3& direction, float length) const;
    // Velocity zeroed (when `stop`), then an impulse along forceDirection; airborne from now on.
    void jumpImpulse(float strength, bool stop);
    // Rises by upMoveSpeed for one physics step, its velocity zeroed first.
    void MoveUp();
    // The jump both make: puff, impulse jumpStrength along forceDirection, trigger "Jump"; `wait`
    // seconds later the strength is back at its default and the next jump may start.
    engine::Sequence JumpMove(float wait);
    // Takes the body and the lean targets, copies the scene's speeds as the defaults and, when the scene
    // set no checkpoint, makes the runner's start pose its first one.
    void copyDefaults();

    // The side-wall probes of a physics step: onLeftWall and onRightWall with their animator bools;
    // along a wall the runner wall-runs and jumps off it, away from the wall.
    void probeSideWalls();
    // How the runner holds to a side wall while airborne.
    virtual void wallRun() = 0;
    // The start of a climb: held against the front wall, without gravity, not moving on.
    void holdOnWall();
    // Up and over the top (0.5 up, and on with a jump over the obstacle when one may start), the
    // animator bool of the move cleared.
    void upAndOver(int animatorBool);
    // The end of a climb: up and over, gravity back, moving on, the next climb allowed.
    void finishClimb();
};
