#include "Scripts/PlayerScript.h"

#include "Scripts/CameraControls.h"
#include "Tovin_Characters/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Joystick.h"

#include <algorithm>

ENGINE_COMPONENT(PlayerScript);

void PlayerScript::fields(engine::Fields& f) {
    RaceRunner::fields(f);
    f("strafeSpeed", strafeSpeed);
    f("edges", edges);
    f("raycastPositionBottom", raycastPositionBottom);
    f("speedEffect", speedEffect);
    f("speedUpEffect", speedUpEffect);
    f("trailEffect", trailEffect);
    f("IdleCam", IdleCam);
    f("RunningSound", RunningSound);
    f("RunerCam", RunerCam);
    f("ChangeOffset", ChangeOffset);
}

void PlayerScript::ops(engine::Ops& o) {
    RaceRunner::ops(o);
    o("ResetMovementValues", &PlayerScript::ResetMovementValues);
    o("LongSlides", &PlayerScript::LongSlides);
}

void PlayerScript::awake() {
    RaceRunner::awake();
    instance = this;
}

void PlayerScript::start() {
    onLongSlide = true;
    copyDefaults();
    frontRotationTargetLeft = engine::maths::euler({0.0f, 0.0f, 20.0f});
    frontRotationTargetRight = engine::maths::euler({0.0f, 0.0f, -20.0f});
    defaultStrafeSpeed = strafeSpeed;
}

void PlayerScript::update() {
    // Anything within 2 units ahead of the feet makes a grounded runner jump; a held runner (before the
    // start, in a pause) stays where it is.
    if (canMove && grounded && canJump && probe(raycastPositionBottom, transform().forward(), 2.0f))
        startSequence(Jump());
}

void PlayerScript::fixedUpdate() {
    // The joystick follows the keyboard axis while it is untouched, so the keys are not added twice.
    float steer = joystick ? joystick->Horizontal() : engine::Input::getAxis("Horizontal");
    CheckPlayerState();
    // Neither steering nor climbing moves the runner before the start or during a pause.
    if (!canMove)
        steer = 0.0f;
    else if (onRightWall || probeEdge(transform().right()))
        steer = std::clamp(steer, -1.0f, 0.0f);
    else if (onLeftWall || probeEdge(-transform().right()))
        steer = std::clamp(steer, 0.0f, 1.0f);
    const float dt = engine::Time::deltaTime();
    if (canMoveForward && canMove) {
        transform().translate(glm::vec3(0.0f, 0.0f, 1.0f) * dt * forwardMoveSpeed, true);
        engine::setActiveIfPresent(IdleCam, false);
        engine::setActiveIfPresent(RunerCam, true);
    } else {
        engine::setActiveIfPresent(RunerCam, false);
    }
    if ((onFrontWall || onFrontWallSecondary) && canMove) MoveUp();
    if (!grounded && !onRightWall && !onLeftWall && !onFrontWall && playerRigidbody) {
        glm::vec3 v = playerRigidbody->velocity();
        v.x = 0.0f;
        playerRigidbody->setVelocity(v);
    }
    transform().translate(glm::vec3(1.0f, 0.0f, 0.0f) * dt * strafeSpeed * steer, true);
    lean(steer);
}

bool PlayerScript::probeEdge(const glm::vec3& direction) const {
    return edges.value != 0 &&
           engine::Physics::raycast(transform().position(), direction, raycastMaxDistance, edges);
}

void PlayerScript::lean(float steer) {
    if (!playerBody) return;
    engine::Transform& body = playerBody->transform();
    glm::quat target(1, 0, 0, 0);
    // Steering within 0.2 of the centre counts as none, and the identity target then turns the
    // body upright, along a side wall too.
    if (steer < -0.2f || steer > 0.2f) {
        const bool left = steer < 0.0f;
        if (onFrontWall)
            target = left ? frontRotationTargetLeft : frontRotationTargetRight;
        else if (onLeftWall || onRightWall)
            return; // along a side wall the lean is kept
        else
            target = left ? leftRotationTarget : rightRotationTarget;
    }
    // The share applies per physics step and is not scaled by time: at 0.1, a 20 degree target
    // gives 2 degrees after one step and 3.8 after two.
    body.setRotation(engine::maths::slerp(body.rotation(), target, rotationSmoothing));
}

void PlayerScript::wallRun() {
    if (grounded || !playerRigidbody) return;
    const glm::vec3 forward = transform().forward();
    const glm::vec3 v = playerRigidbody->velocity();
    // Overwrites the horizontal velocity and slows the fall: a vertical speed of -6 becomes -1,
    // while 3 stays 3.
    playerRigidbody->setVelocity({forward.x, std::clamp(v.y, -1.0f, 30.0f), forward.z * 1.5f});
}

void PlayerScript::CheckPlayerState() {
    const glm::vec3 forward = transform().forward();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);

    onFrontWall = probe(raycastPositionBottom, forward, raycastMaxDistance);
    if (onFrontWall) forceDirection = up;

    onFrontWallSecondary = probe(raycastPositionTop, forward, raycastMaxDistance);
    setAnimatorBool(kFrontWall, onFrontWallSecondary);
    if (onFrontWallSecondary) {
        forceDirection = up;
        if (canClimb && canMove) startSequence(ClimbUp());
        ResetMovementValues();
    }

    grounded = probe(raycastPositionBottom, -transform().up(), 0.35f);
    engine::setActiveIfPresent(RunningSound, grounded);
    setAnimatorBool(kGrounded, grounded);
    if (grounded) {
        forceDirection = up;
        if (GameManager::Instance && GameManager::Instance->gameStarted)
            if (canPuff) startSequence(LandPuff());
    }
    probeSideWalls();
}

void PlayerScript::setCameraOffset(const glm::vec3& offset) {
    if (ChangeOffset) ChangeOffset->offset = offset;
}

void PlayerScript::ResetMovementValues() {
    strafeSpeed = defaultStrafeSpeed;
    forwardMoveSpeed = defaultForwardMoveSpeed;
    jumpStrength = defaultJumpStrength;
    setAnimatorSpeed(1.2f);
    if (speedEffect) {
        speedEffect->stopWithChildren(true);
        speedEffect->maxParticles = 0;
    }
    if (trailEffect) trailEffect->object().setActive(false);
}

// Not a coroutine itself: it hands on the sequence that JumpMove returns.
engine::Sequence PlayerScript::Jump() {
    return JumpMove(0.1f);
}

engine::Sequence PlayerScript::PerformSlide() {
    if (!canSlide) co_return;
    const engine::Ref<PlayerScript> self(this);
    // Blocks a second slide until this one ends; two at once would both write the global time
    // scale, and the first to finish would cut the other's slow motion short.
    canSlide = false;
    setCameraOffset(kSlideOffset);
    setAnimatorTrigger(kSlide);
    engine::Time::setTimeScale(0.5f);
    co_await engine::WaitForSeconds{0.5f}; // 1 s of real time at half speed
    // Restored before self is tested, so the whole game does not stay at half speed when the
    // runner is gone after the wait.
    engine::Time::setTimeScale(1.0f);
    if (!self) co_return;
    setCameraOffset(kNormalOffset);
    canSlide = true;
}

engine::Sequence PlayerScript::LongSlides() {
    const engine::Ref<PlayerScript> self(this);
    setAnimatorBool(kLongSlide, true);
    do
        co_await engine::NextFrame{};
    while (self && self->onLongSlide);
    if (!self) co_return;
    upAndOver(kLongSlide);
    onLongSlide = true;
    canMoveForward = true;
    strafeSpeed = defaultStrafeSpeed;
}

engine::Sequence PlayerScript::ClimbUp() {
    if (!canClimb) co_return;
    const engine::Ref<PlayerScript> self(this);
    setCameraOffset(kClimbOffset);
    holdOnWall();
    do
        co_await engine::NextFrame{};
    while (self && self->onFrontWallSecondary);
    if (!self) co_return;
    setCameraOffset(kNormalOffset);
    finishClimb();
    strafeSpeed = defaultStrafeSpeed;
}
