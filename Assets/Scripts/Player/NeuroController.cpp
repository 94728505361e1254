#include "Scripts/Player/NeuroController.h"

#include "Scripts/Player/ParkourIK.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

ENGINE_COMPONENT(NeuroController);

using engine::Input;
using engine::KeyCode;
using engine::Physics;
using engine::RaycastHit;
using engine::Time;

namespace {
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
constexpr float kGroundedFall = -2.0f;
constexpr float kSteerRate = 10.0f; // per second, on the ground
constexpr float kTurnRate = 15.0f;  // per second
constexpr float kProbeRise = 0.5f;  // the obstacle probe's height above the feet
constexpr float kVaultTime = 0.4f;
constexpr float kVaultDistance = 2.0f; // along the ground toward the vault point, over the vault's time
constexpr float kVaultRise = 1.5f;     // take-off speed as for a jump of jumpHeight x 1.5 / 2
constexpr float kSlideTime = 0.8f;
constexpr float kSlideHeight = 0.5f;
constexpr float kLedgeProbeRise = 1.5f;
constexpr float kLedgeProbeReach = 0.5f;
constexpr float kHandsRise = 1.0f;      // where the hands hold the wall
constexpr float kFeetRise = 0.1f;       // where the feet find the wall
constexpr float kWallReachExtra = 0.3f; // beyond the capsule's radius
constexpr float kMantleTime = 0.25f;
constexpr float kMantleRise = 0.25f;
constexpr float kSideContact = 0.5f; // contacts with a steeper normal are a top or an underside
constexpr float kFade = 0.1f;
} // namespace

void NeuroController::fields(engine::Fields& f) {
    f("baseSpeed", baseSpeed);
    f("sprintSpeed", sprintSpeed);
    f("jumpHeight", jumpHeight);
    f("gravity", gravity);
    f("airControl", airControl);
    f("vaultHeight", vaultHeight);
    f("obstacleLayer", obstacleLayer);
    f("wallDetectionRange", wallDetectionRange);
    f("climbSpeed", climbSpeed);
}

void NeuroController::takeParts() {
    controller_ = getComponent<engine::CharacterController>();
    animator_ = getComponent<engine::Animator>();
    parkourIK_ = getComponent<ParkourIK>();
}

void NeuroController::start() {
    takeParts();
    if (!controller_)
        engine::Log::error("NeuroController on " + object().path() +
                           ": no CharacterController, it stays put");
    subscribe(true);
}

void NeuroController::onEnable() {
    if (controller_) subscribe(true);
}

void NeuroController::onDisable() {
    subscribe(false);
    // Its timed moves end with the object: stand up and let go.
    if (sliding_ && controller_) standUp();
    sliding_ = isParkouring_ = false;
}

void NeuroController::subscribe(bool on) {
    if (subscribed_) subscribed_->colliderHit().remove(this, &NeuroController::onHit);
    subscribed_.reset();
    if (on && controller_) {
        controller_->colliderHit().add(this, &NeuroController::onHit);
        subscribed_ = controller_;
    }
}

bool NeuroController::isClimbing() const {
    return animator_ && animator_->getBool("IsClimbing");
}

void NeuroController::setAnimatorBool(const char* name, bool value) {
    if (animator_) animator_->setBool(name, value);
}

glm::vec3 NeuroController::facing() const {
    glm::vec3 f = transform().forward();
    f.y = 0.0f;
    return glm::length(f) > 1e-5f ? glm::normalize(f) : glm::vec3(0.0f, 0.0f, 1.0f);
}

void NeuroController::update() {
    if (!controller_) return;
    const float dt = Time::deltaTime();
    const bool climbing = isClimbing();
    if (!isParkouring_) movement(dt, climbing);
    if (!isParkouring_ && !climbing && controller_->isGrounded()) parkour();

    if (Input::getKeyDown(KeyCode::Space) && controller_->isGrounded()) {
        verticalVelocity_ = std::sqrt(jumpHeight * 2.0f * gravity);
        if (animator_) animator_->setTrigger("Jump");
        setAnimatorBool("IsJumping", true);
    }

    if (isClimbing()) {
        verticalVelocity_ = 0.0f; // holding on to the wall
    } else if (!controller_->isGrounded()) {
        verticalVelocity_ -= gravity * dt;
    } else if (verticalVelocity_ < 0.0f) {
        verticalVelocity_ = kGroundedFall;
        setAnimatorBool("IsJumping", false);
    }
}

void NeuroController::movement(float dt, bool climbing) {
    // Level axes of the camera's view: its forward without the vertical part, and the right of that.
    glm::vec3 forward(0.0f, 0.0f, 1.0f);
    if (const engine::Camera* cam = engine::Camera::main()) {
        const glm::vec3 f = cam->transform().forward();
        if (glm::length(glm::vec2(f.x, f.z)) > 1e-5f) forward = glm::normalize(glm::vec3(f.x, 0.0f, f.z));
    }
    const glm::vec3 right = glm::cross(kUp, forward);
    glm::vec3 input = forward * Input::getAxisRaw("Vertical") + right * Input::getAxisRaw("Horizontal");
    input = glm::length(input) > 1e-5f ? glm::normalize(input) : glm::vec3(0.0f);
    const glm::vec3 target = input * (Input::getKey(KeyCode::LeftShift) ? sprintSpeed : baseSpeed);

    moveDirection_ += (target - moveDirection_) * engine::maths::easeShare(kSteerRate, dt);
    // In the air the movement keeps airControl of itself per second of flight, at any frame rate. (Kept
    // per frame of 60 a second, so little is left that a character walking off the top of the climbing
    // block hangs on its edge, touches the wall and climbs it again, and the course cannot be finished.)
    if (!controller_->isGrounded()) moveDirection_ *= std::pow(std::clamp(airControl, 0.0f, 1.0f), dt);

    // A climber keeps facing its wall.
    if (glm::length(moveDirection_) > 0.1f && !climbing)
        transform().setRotation(engine::maths::slerp(transform().rotation(),
                                                     engine::maths::lookRotation(moveDirection_),
                                                     engine::maths::easeShare(kTurnRate, dt)));

    controller_->move((moveDirection_ + kUp * verticalVelocity_) * dt);
    if (animator_ && sprintSpeed > 0.0f)
        animator_->setFloat("Speed", glm::length(controller_->velocity()) / sprintSpeed);
}

void NeuroController::parkour() {
    const glm::vec3 at = transform().position();
    const glm::vec3 f = facing();
    RaycastHit knee, high;
    const bool low = Physics::raycast(at + kUp * kProbeRise, f, knee, wallDetectionRange, obstacleLayer);
    // The same probe at the vault height tells an obstacle too high to vault.
    const bool tall = Physics::raycast(at + kUp * vaultHeight, f, high, wallDetectionRange, obstacleLayer);
    if (!low && !tall) return;
    if (low && !tall && knee.point.y - at.y < vaultHeight && Input::getKey(KeyCode::W))
        startSequence(Vault(knee.point));
    else if (Input::getKey(KeyCode::S))
        startSequence(Slide());
}

engine::Sequence NeuroController::Vault(glm::vec3 point) {
    isParkouring_ = true;
    setAnimatorBool("Parkouring", true);
    setAnimatorBool("IsJumping", true);
    if (parkourIK_) parkourIK_->AutoPositionLimbs(point);
    if (animator_) animator_->crossFade("Vault", kFade);
    glm::vec3 d = point - transform().position();
    d.y = 0.0f;
    d = glm::length(d) > 1e-5f ? glm::normalize(d) : glm::vec3(0.0f);
    verticalVelocity_ = std::sqrt(jumpHeight * kVaultRise * gravity);
    // Over the obstacle in the vault's time: along the ground toward it, up at the take-off speed that
    // gravity (the frame's own step) brings down.
    float t = 0.0f;
    while (t < kVaultTime) {
        co_await engine::NextFrame{};
        const float dt = Time::deltaTime();
        t += dt;
        if (controller_)
            controller_->move((d * (kVaultDistance / kVaultTime) + kUp * verticalVelocity_) * dt);
    }
    isParkouring_ = false;
    setAnimatorBool("Parkouring", false);
}

bool NeuroController::headroomBlocked(float height, float radius) const {
    // The upper half of the standing capsule: what it would stand up into.
    const glm::vec3 at = transform().position();
    return Physics::checkCapsule(at + kUp * std::max(height * 0.5f, radius), at + kUp * (height - radius),
                                 radius);
}

void NeuroController::standUp() {
    controller_->setHeight(standingHeight_);
    controller_->setCenter(standingCenter_);
    controller_->setStepOffset(standingStep_);
}

engine::Sequence NeuroController::Slide() {
    isParkouring_ = sliding_ = true;
    if (animator_) animator_->crossFade("Slide", kFade);
    standingHeight_ = controller_->height();
    standingCenter_ = controller_->center();
    standingStep_ = controller_->stepOffset();
    // Kept low: a step up would lift the capsule into what it slides under.
    controller_->setStepOffset(0.0f);
    controller_->setHeight(kSlideHeight);
    controller_->setCenter({standingCenter_.x, kSlideHeight * 0.5f, standingCenter_.z});
    // The slide carries on the way the character was going, at least at walking speed.
    const glm::vec3 way = facing() * std::max(glm::length(moveDirection_), baseSpeed);
    moveDirection_ = way;
    float t = 0.0f;
    // Up again after the slide's time, once there is room to stand.
    while (controller_ && (t < kSlideTime || headroomBlocked(standingHeight_, controller_->radius()))) {
        co_await engine::NextFrame{};
        const float dt = Time::deltaTime();
        t += dt;
        if (controller_) controller_->move((way + kUp * verticalVelocity_) * dt);
    }
    if (controller_) standUp();
    isParkouring_ = sliding_ = false;
}

void NeuroController::onHit(const engine::ControllerColliderHit& hit) {
    if (!hit.collider || !hit.collider->object().compareTag("Wall")) return;
    if (!animator_ || animator_->getBool("IsJumping") || isClimbing() || isParkouring_) return;
    if (std::abs(hit.normal.y) > kSideContact) return; // standing on it or hitting it from below
    animator_->setTrigger("HitWall");
    animator_->setBool("IsClimbing", true);
    animator_->setBool("FoundLedge", false);
    animator_->setBool("Parkouring", true);
    glm::vec3 into(-hit.normal.x, 0.0f, -hit.normal.z);
    if (glm::length(into) > 1e-5f) transform().setRotation(engine::maths::lookRotation(glm::normalize(into)));
    verticalVelocity_ = 0.0f;
}

void NeuroController::fixedUpdate() {
    if (!controller_ || !isClimbing()) return;
    const float dt = Time::deltaTime();
    const glm::vec3 at = transform().position();
    const glm::vec3 f = facing();
    const float reach = controller_->radius() + kWallReachExtra;
    const bool head = Physics::raycast(at + kUp * kLedgeProbeRise, f, kLedgeProbeReach);
    animator_->setBool("FoundLedge", !head);
    RaycastHit wall;
    const bool hands = Physics::raycast(at + kUp * kHandsRise, f, wall, reach);
    if (hands && parkourIK_) parkourIK_->AutoPositionLimbs(wall.point);
    const bool feet = Physics::raycast(at + kUp * kFeetRise, f, reach);
    if (!head && !hands && !feet) {
        // The feet are at the top: onto the ledge if there is ground there, else the wall is lost.
        const glm::vec3 ahead = at + f * reach + kUp * (kMantleRise + kFeetRise);
        endClimb(Physics::raycast(ahead, -kUp, 2.0f * (kMantleRise + kFeetRise)));
        return;
    }
    const engine::CollisionFlags moved = controller_->move(kUp * climbSpeed * dt);
    if (engine::has(moved, engine::CollisionFlags::Above)) endClimb(false); // no way further up
}

void NeuroController::endClimb(bool ontoLedge) {
    setAnimatorBool("IsClimbing", false);
    if (ontoLedge)
        startSequence(Mantle());
    else
        setAnimatorBool("Parkouring", false);
}

engine::Sequence NeuroController::Mantle() {
    isParkouring_ = true;
    const glm::vec3 f = facing();
    const float reach = controller_ ? controller_->radius() + kWallReachExtra : kWallReachExtra;
    float t = 0.0f;
    while (t < kMantleTime) {
        co_await engine::NextFrame{};
        const float dt = Time::deltaTime();
        t += dt;
        if (controller_) controller_->move((f * reach + kUp * kMantleRise) * (dt / kMantleTime));
    }
    verticalVelocity_ = 0.0f;
    isParkouring_ = false;
    setAnimatorBool("Parkouring", false);
}
