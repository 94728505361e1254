#include "Scripts/SensingParkour/VectorController.h"

#include "Scripts/SensingParkour/EnvironmentSensor.h"
#include "Scripts/SensingParkour/InputHandler.h"
#include "Scripts/SensingParkour/ParkourAI.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

ENGINE_COMPONENT(VectorController);

using engine::Input;
using engine::KeyCode;
using engine::Time;
using Action = ParkourAI::ParkourAction;

namespace {
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
constexpr float kGroundedFall = -2.0f;   // held while grounded, so the capsule keeps touching the ground
constexpr float kStumbleDistance = 1.2f; // a wall met this close makes the runner stumble
constexpr float kStumblePause = 0.5f;
constexpr float kClimbOverHeight = 1.5f; // walls lower than this are climbed over by themselves
constexpr float kClimbRise = 1.8f;       // units per second up ...
constexpr float kClimbForward = 0.2f;    // ... and forward while climbing
constexpr float kClimbTime = 2.0f;       // the longest climb
constexpr float kOverTheTop = 0.05f;     // a climb ends with the feet this far over the wall's top
constexpr float kLandingAirTime = 0.1f;  // shorter flights are no landing
constexpr float kHardLandingPause = 0.3f;
constexpr float kShortSlide = 0.8f;
constexpr float kLongSlide = 1.3f;
constexpr float kFallStartFade = 0.1f;
constexpr float kStumbleFade = 0.1f;
} // namespace

void VectorController::fields(engine::Fields& f) {
    f("maxClimbHeight", maxClimbHeight);
    f("baseSpeed", baseSpeed);
    f("sprintSpeed", sprintSpeed);
    f("freeFallSpeed", freeFallSpeed);
    f("gravity", gravity);
    f("obstacleDetectionRange", obstacleDetectionRange);
    f("jumpHeight", jumpHeight);
    f("slideHeight", slideHeight);
}

void VectorController::takeParts() {
    controller = getComponent<engine::CharacterController>();
    animator = getComponent<engine::Animator>();
    parkourAI = getComponent<ParkourAI>();
    environmentSensor = getComponent<EnvironmentSensor>();
    inputHandler = getComponent<InputHandler>();
}

void VectorController::start() {
    takeParts();
    const std::string where = object().path();
    if (!controller)
        engine::Log::error("VectorController on " + where + ": no CharacterController, it stays put");
    if (!environmentSensor) engine::Log::error("VectorController on " + where + ": no EnvironmentSensor");
    if (!parkourAI) engine::Log::warning("VectorController on " + where + ": no ParkourAI, no actions");
    if (controller) {
        controller->setMinMoveDistance(0.001f);
        controller->setSlopeLimit(90.0f);
        controller->setEnableOverlapRecovery(true);
    }
    if (animator) animator->crossFade("FreeFall_Start", kFallStartFade);
    currentSpeed = freeFallSpeed;
}

void VectorController::onDisable() {
    // Its timed moves end with the object: undo what they were holding.
    if (sliding_ && controller) standUp();
    if (pauses_ > 0) currentSpeed = pausedSpeed_;
    sliding_ = isClimbing_ = hasStumbled_ = false;
    pauses_ = 0;
    if (parkourAI) parkourAI->currentAction = Action::None;
}

glm::vec3 VectorController::facing() const {
    glm::vec3 f = transform().forward();
    f.y = 0.0f;
    return glm::length(f) > 1e-5f ? glm::normalize(f) : glm::vec3(0.0f, 0.0f, 1.0f);
}

void VectorController::update() {
    if (!controller || !environmentSensor) return;
    keyClimb();
    wallReaction();
    readInput();
    chooseAction();
    moveStep();
    updateAnimator();
}

// Holding E on the ground before a climbable wall that rises past the hands climbs it.
void VectorController::keyClimb() {
    if (isClimbing_ || sliding_ || !inputHandler || !inputHandler->IsAttemptingClimb()) return;
    if (!controller->isGrounded() || !environmentSensor->CanClimb(maxClimbHeight) ||
        environmentSensor->CheckLedgeClearance())
        return;
    startClimb(environmentSensor->ClimbableWallHeight(), true);
}

void VectorController::wallReaction() {
    if (isClimbing_) return;
    const auto scan = environmentSensor->ScanEnvironment(obstacleDetectionRange);
    if (!scan.wallDetected) {
        clearStumble();
        return;
    }
    const float d = glm::distance(transform().position(), scan.wallHitPoint);
    if (d < kStumbleDistance && !hasStumbled_) {
        // One stumble at a time: a wall that stays this close does not restart it every frame.
        if (pauses_ == 0) {
            if (animator) animator->crossFade("Stumble", kStumbleFade);
            startPause(kStumblePause);
        }
        hasStumbled_ = true;
    } else if (hasStumbled_ && scan.wallHeight < kClimbOverHeight && !sliding_ &&
               !(parkourAI && parkourAI->currentAction == Action::Jump)) {
        startClimb(scan.wallHeight, false);
    }
}

void VectorController::clearStumble() {
    hasStumbled_ = false;
    if (parkourAI && parkourAI->currentAction == Action::Collide) {
        parkourAI->CompleteAction(Action::Collide);
        // Out of the stumble a collision left it in, once nothing holds it there.
        if (animator && pauses_ == 0 && animator->currentStateInfo().isName("Stumble"))
            animator->setTrigger("FinishedStumble");
    }
}

void VectorController::readInput() {
    const float h = Input::getAxisRaw("Horizontal");
    const float v = Input::getAxisRaw("Vertical");
    const engine::Camera* cam = engine::Camera::main();
    const float cameraYaw = cam ? cam->transform().eulerAngles().y : 0.0f;
    // A turn is taken from the camera's heading when its keys are pressed: held, they keep the runner on
    // that course rather than turning it on and on after a camera that swings round behind it.
    if (h != heldAxes_.x || v != heldAxes_.y) turnFrom_ = cameraYaw;
    heldAxes_ = {h, v};
    // A climb holds the runner facing its wall.
    if ((h != 0.0f || v != 0.0f) && !isClimbing_) {
        const float turn = glm::degrees(std::atan2(h, v));
        transform().setRotation(
            engine::maths::euler({0.0f, turn + (turn == 0.0f ? cameraYaw : turnFrom_), 0.0f}));
    }
    const bool free = !isClimbing_ && !sliding_ && parkourAI;
    if (Input::getKeyDown(KeyCode::Space) && free && controller->isGrounded() &&
        parkourAI->ExecuteAction("Jump"))
        verticalVelocity_ = std::sqrt(2.0f * gravity * std::max(jumpHeight, 0.0f));
    if (Input::getKeyDown(KeyCode::LeftControl) && free && parkourAI->ExecuteAction("Slide"))
        startSequence(SlideSequence(parkourAI->isLongSlide() ? kLongSlide : kShortSlide));
    isSprinting_ = Input::getKey(KeyCode::LeftShift);
}

void VectorController::chooseAction() {
    if (!parkourAI) return;
    const auto scan = environmentSensor->ScanEnvironment(obstacleDetectionRange);
    if (!scan.wallDetected || parkourAI->currentAction == Action::Jump) {
        clearStumble();
        return;
    }
    if (hasStumbled_) {
        // The climb picks its state once it is under way.
        if (isClimbing_ && scan.wallHeight < kClimbOverHeight) parkourAI->ExecuteAction("Climb");
    } else if (!isClimbing_) {
        parkourAI->ExecuteAction("Collide");
        if (animator) animator->setTrigger("HitWall");
        hasStumbled_ = true;
    }
}

void VectorController::moveStep() {
    const float dt = Time::deltaTime();
    if (isClimbing_) {
        // Holding on: no fall builds up and no flight is counted.
        verticalVelocity_ = 0.0f;
        airTime_ = 0.0f;
    } else if (controller->isGrounded() && verticalVelocity_ <= 0.0f) {
        verticalVelocity_ = kGroundedFall;
        if (airTime_ > kLandingAirTime) land(true);
        airTime_ = 0.0f;
    } else {
        verticalVelocity_ -= gravity * dt;
        airTime_ += dt;
    }
    const glm::vec3 f = facing();
    controller->move(glm::vec3(f.x * currentSpeed, verticalVelocity_, f.z * currentSpeed) * dt);
    if (!controller->isGrounded()) return;
    if (airTime_ > kLandingAirTime) {
        land(false);
        airTime_ = 0.0f;
    }
    if (verticalVelocity_ <= 0.0f && parkourAI) parkourAI->CompleteAction(Action::Jump);
}

void VectorController::land(bool stateForm) {
    const float a = std::clamp((airTime_ - kLandingAirTime) / 0.9f, 0.0f, 1.0f);
    const bool hard = a >= 0.4f && a <= 0.6f;
    if (animator) animator->setFloat("AirTime", a);
    if (stateForm) {
        if (!animator) return;
        const auto state = animator->currentStateInfo();
        if (!state.isName("FreeFall_Loop") && !state.isName("Jump_Blend")) return;
        animator->play("Landing_Blend");
        if (hard) startPause(kHardLandingPause);
        return;
    }
    if (hard) startPause(kHardLandingPause);
    if (animator) animator->play("Landing_Blend");
}

void VectorController::updateAnimator() {
    if (!animator) return;
    const bool grounded = controller->isGrounded();
    animator->setFloat("VerticalVelocity", verticalVelocity_);
    animator->setBool("IsGrounded", grounded);
    animator->setBool("WasGrounded", grounded);
}

void VectorController::startPause(float seconds) {
    startSequence(MovementPause(seconds));
}

engine::Sequence VectorController::MovementPause(float seconds) {
    // The first pause keeps the speed; the last one to end gives it back.
    if (pauses_++ == 0) {
        pausedSpeed_ = currentSpeed;
        currentSpeed = 0.0f;
    }
    co_await engine::WaitForSeconds{seconds};
    if (--pauses_ > 0) co_return;
    currentSpeed = pausedSpeed_;
    if (animator) animator->setTrigger("FinishedStumble");
}

void VectorController::setRunSpeed(float speed) {
    // While a pause holds the runner, the speed it goes on at is the one the pause gives back.
    (pauses_ > 0 ? pausedSpeed_ : currentSpeed) = speed;
}

void VectorController::startClimb(float topAboveFeet, bool byKey) {
    if (isClimbing_) return;
    startSequence(ClimbSequence(transform().position().y + topAboveFeet + kOverTheTop, byKey));
}

engine::Sequence VectorController::ClimbSequence(float top, bool byKey) {
    isClimbing_ = true;
    // A key climb stands still at its wall.
    if (byKey) setRunSpeed(0.0f);
    if (animator) {
        animator->resetTrigger("HitWall");
        animator->setBool("IsClimbing", true);
        animator->play("Climb_Up");
    }
    float timer = 0.0f;
    while (timer < kClimbTime) {
        const float dt = Time::deltaTime();
        timer += dt;
        if (controller) controller->move((kUp * kClimbRise + facing() * kClimbForward) * dt);
        // Over the top once the feet are past it and the hands find no more climbable wall.
        if (transform().position().y >= top && environmentSensor && environmentSensor->ReachedLedge()) break;
        co_await engine::NextFrame{};
    }
    isClimbing_ = false;
    if (animator) {
        animator->setBool("IsClimbing", false);
        animator->play("LedgeGrab");
    }
    if (byKey) setRunSpeed(isSprinting_ ? sprintSpeed : baseSpeed);
    if (parkourAI) parkourAI->CompleteAction(Action::Climb);
}

void VectorController::standUp() {
    controller->setHeight(standingHeight_);
    controller->setCenter(standingCenter_);
    controller->setStepOffset(standingStep_);
}

engine::Sequence VectorController::SlideSequence(float seconds) {
    sliding_ = true;
    standingHeight_ = controller->height();
    standingCenter_ = controller->center();
    standingStep_ = controller->stepOffset();
    // Kept low: a step up would lift the capsule into what it slides under.
    controller->setStepOffset(0.0f);
    controller->setHeight(slideHeight);
    controller->setCenter({standingCenter_.x, slideHeight * 0.5f, standingCenter_.z});
    co_await engine::WaitForSeconds{seconds};
    // Stands up only where there is room to.
    while (controller && environmentSensor &&
           environmentSensor->IsHeadroomBlocked(standingHeight_, controller->radius()))
        co_await engine::NextFrame{};
    if (controller) standUp();
    sliding_ = false;
    if (parkourAI) parkourAI->CompleteAction(Action::Slide);
}
