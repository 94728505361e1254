#include "Scripts/RaceRunner.h"

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Ops.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

// Hashed once at static initialization, so the setters below pass an int instead of a string. The
// text has to match the animator's parameter names.
const int RaceRunner::kGrounded = engine::Animator::stringToHash("Grounded");
const int RaceRunner::kLeftWall = engine::Animator::stringToHash("LeftWall");
const int RaceRunner::kRightWall = engine::Animator::stringToHash("RightWall");
const int RaceRunner::kFrontWall = engine::Animator::stringToHash("FrontWall");
const int RaceRunner::kJump = engine::Animator::stringToHash("Jump");
const int RaceRunner::kSlide = engine::Animator::stringToHash("Slide");
const int RaceRunner::kLongSlide = engine::Animator::stringToHash("LongSlide");
const int RaceRunner::kCanRun = engine::Animator::stringToHash("CanRun");
const int RaceRunner::kJumpOverObstacles = engine::Animator::stringToHash("JumpOverObstacles");
const int RaceRunner::kVault = engine::Animator::stringToHash("Vault");

void RaceRunner::fields(engine::Fields& f) {
    f("canMove", canMove);
    f("forwardMoveSpeed", forwardMoveSpeed);
    f("upMoveSpeed", upMoveSpeed);
    f("raycastMaxDistance", raycastMaxDistance);
    f("environment", environment);
    f("jumpStrength", jumpStrength);
    f("obstaclesJumpStrength", obstaclesJumpStrength);
    f("rotationSmoothing", rotationSmoothing);
    f("lastCheckpoint", lastCheckpoint);
    f("raycastPositionTop", raycastPositionTop);
    f("playerAnimator", playerAnimator);
    f("playerBody", playerBody);
    f("jumpPuff", jumpPuff);
    f("landPuff", landPuff);
}

void RaceRunner::ops(engine::Ops& o) {
    o("Jump", &RaceRunner::Jump);
    o("JumpOverObstacles", &RaceRunner::JumpOverObstacles);
    o("Vault", &RaceRunner::Vault);
    o("PerformSlide", &RaceRunner::PerformSlide);
}

void RaceRunner::awake() {
    // Every can-flag starts set (a scene may hold the runner back through canMove).
    canClimb = canJump = canMoveForward = canSlide = canPuff = canVault = true;
}

void RaceRunner::copyDefaults() {
    playerRigidbody = getComponent<engine::Rigidbody>();
    leftRotationTarget = engine::maths::euler({0.0f, -45.0f, 0.0f});
    rightRotationTarget = engine::maths::euler({0.0f, 45.0f, 0.0f});
    defaultForwardMoveSpeed = forwardMoveSpeed;
    defaultJumpStrength = jumpStrength;
    if (!lastCheckpoint) {
        engine::Object* start = engine::Object::create(object().name + " Start");
        start->transform().setPosition(transform().position());
        start->transform().setRotation(transform().rotation());
        lastCheckpoint = start;
    }
}

void RaceRunner::PutBackAtCheckpoint() {
    if (lastCheckpoint) transform().setPosition(lastCheckpoint->transform().position());
    if (playerRigidbody) {
        playerRigidbody->setVelocity(glm::vec3(0.0f));
        playerRigidbody->setUseGravity(true);
    }
    ResetMovementValues();
}

bool RaceRunner::probe(const engine::Ref<engine::Object>& origin, const glm::vec3& direction,
                       float length) const {
    const glm::vec3 from = origin ? origin->transform().position() : transform().position();
    return engine::Physics::raycast(from, direction, length, environment);
}

void RaceRunner::setAnimatorBool(int hash, bool value) {
    if (playerAnimator) playerAnimator->setBool(hash, value);
}

void RaceRunner::setAnimatorTrigger(int hash) {
    if (playerAnimator) playerAnimator->setTrigger(hash);
}

// Reads 0 without an animator, and setAnimatorSpeed then does nothing, so a caller can save and
// restore the speed without testing for one.
float RaceRunner::animatorSpeed() const {
    return playerAnimator ? playerAnimator->speed : 0.0f;
}

void RaceRunner::setAnimatorSpeed(float speed) {
    if (playerAnimator) playerAnimator->speed = speed;
}

// Gains add up: two calls with a jump gain of 2 take 5.5 to 9.5. JumpMove takes back a jump gain
// after one jump, while the forward and animator gains stay until a caller undoes them.
void RaceRunner::addGains(float forward, float jump, float animator) {
    forwardMoveSpeed += forward;
    jumpStrength += jump;
    if (playerAnimator) playerAnimator->speed += animator;
}

void RaceRunner::jumpImpulse(float strength, bool stop) {
    if (playerRigidbody) {
        // Zeroed first so that the fall or rise so far does not change the height of the jump. The
        // sideways and forward velocity goes too.
        if (stop) playerRigidbody->setVelocity(glm::vec3(0.0f));
        playerRigidbody->addForce(strength * forceDirection, engine::ForceMode::Impulse);
    }
    // Cleared here rather than left to the next ground probe; this also lets a waiting LandPuff
    // end.
    grounded = false;
    setAnimatorBool(kGrounded, false);
}

void RaceRunner::MoveUp() {
    // Without this, the speed gathered under gravity would work against the climb. At 4 units per
    // second, a step of 0.02 seconds rises 0.08.
    if (playerRigidbody) playerRigidbody->setVelocity(glm::vec3(0.0f));
    transform().translate(transform().up() * upMoveSpeed * engine::Time::deltaTime(), true);
}

engine::Sequence RaceRunner::JumpMove(float wait) {
    if (!canJump) co_return;
    const engine::Ref<RaceRunner> self(this);
    if (jumpPuff) {
        jumpPuff->stop();
        jumpPuff->play();
    }
    // Cleared before the wait, so a second start in the same frame is already refused.
    canJump = false;
    jumpImpulse(jumpStrength, true);
    setAnimatorTrigger(kJump);
    co_await engine::WaitForSeconds{wait};
    // The runner may have been destroyed during the wait, and its members must not be touched
    // then.
    if (!self) co_return;
    // A boosted strength serves this jump only.
    if (jumpStrength > defaultJumpStrength) jumpStrength = defaultJumpStrength;
    canJump = true;
}

// Has its own strength and leaves jumpStrength alone, so a boost is kept for the next JumpMove.
engine::Sequence RaceRunner::JumpOverObstacles() {
    if (!canJump) co_return;
    const engine::Ref<RaceRunner> self(this);
    canJump = false;
    jumpImpulse(obstaclesJumpStrength, true);
    setAnimatorTrigger(kJumpOverObstacles);
    co_await engine::WaitForSeconds{0.3f};
    if (self) canJump = true;
}

engine::Sequence RaceRunner::Vault() {
    if (!canVault) co_return;
    const engine::Ref<RaceRunner> self(this);
    canVault = false;
    canJump = false;
    setAnimatorTrigger(kVault);
    // A fixed push, not a jump strength; the running velocity is kept.
    if (playerRigidbody) playerRigidbody->addForce(3.0f * forceDirection, engine::ForceMode::Impulse);
    co_await engine::WaitForSeconds{0.3f};
    if (!self) co_return;
    canVault = true;
    canJump = true;
}

// Plays one puff per stay on the ground: canPuff stays clear until the runner has left it.
engine::Sequence RaceRunner::LandPuff() {
    if (!canPuff) co_return;
    const engine::Ref<RaceRunner> self(this);
    canPuff = false;
    if (landPuff) {
        landPuff->stopWithChildren(true);
        landPuff->play();
    }
    do
        co_await engine::NextFrame{};
    while (self && self->grounded);
    if (self) canPuff = true;
}

void RaceRunner::probeSideWalls() {
    const glm::vec3 right = transform().right();
    onLeftWall = probe(nullptr, -right, raycastMaxDistance);
    setAnimatorBool(kLeftWall, onLeftWall);
    if (onLeftWall) {
        wallRun();
        forceDirection = {0.2f, 1.0f, 0.0f};
    }
    onRightWall = probe(nullptr, right, raycastMaxDistance);
    setAnimatorBool(kRightWall, onRightWall);
    if (onRightWall) {
        wallRun();
        forceDirection = {-0.2f, 1.0f, 0.0f};
    }
}

void RaceRunner::holdOnWall() {
    if (playerRigidbody) playerRigidbody->setVelocity(glm::vec3(0.0f));
    canMoveForward = false;
    canClimb = false;
    if (playerRigidbody) playerRigidbody->setUseGravity(false);
    onFrontWall = true;
    setAnimatorBool(kFrontWall, true);
}

void RaceRunner::upAndOver(int animatorBool) {
    if (canJump) startSequence(JumpOverObstacles());
    transform().translate({0.0f, 0.5f, 0.0f}, true);
    setAnimatorBool(animatorBool, false);
}

void RaceRunner::finishClimb() {
    upAndOver(kFrontWall);
    if (playerRigidbody) playerRigidbody->setUseGravity(true);
    canMoveForward = true;
    canClimb = true;
}
