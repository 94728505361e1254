#include "Scripts/Enemy.h"

#include "Tovin_Characters/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>

ENGINE_COMPONENT(Enemy);

void Enemy::fields(engine::Fields& f) {
    RaceRunner::fields(f);
    f("canNavigate", canNavigate);
    f("nearestPlatform", nearestPlatform);
    f("smoothTranslation", smoothTranslation);
    f("forwarRaycastPosition", forwarRaycastPosition);
}

void Enemy::start() {
    copyDefaults();
    playerCollider = getComponent<engine::CapsuleCollider>();
    if (canMove) setAnimatorBool(kCanRun, true);
}

void Enemy::update() {
    if (grounded && canJump && probe(forwarRaycastPosition, transform().forward(), 2.0f))
        startSequence(Jump());
}

void Enemy::fixedUpdate() {
    CheckPlayerState();
    NavigateToNextPlatform();
    if (canMoveForward && canMove)
        transform().translate(glm::vec3(0.0f, 0.0f, 1.0f) * engine::Time::deltaTime() * forwardMoveSpeed,
                              true);
    if (grounded || onFrontWall || onRightWall || onLeftWall) {
        easeModel(glm::quat(1, 0, 0, 0));
        if (onFrontWall && canMove) MoveUp();
    }
}

void Enemy::easeModel(const glm::quat& target) {
    if (!playerBody) return;
    engine::Transform& body = playerBody->transform();
    body.setLocalRotation(engine::maths::slerp(body.rotation(), target, rotationSmoothing));
}

// Slows the fall beside a wall: a vertical speed of -9 becomes -3, while 5 stays as it is.
void Enemy::wallRun() {
    if (grounded || !playerRigidbody) return;
    const glm::vec3 v = playerRigidbody->velocity();
    playerRigidbody->setVelocity({v.x, std::clamp(v.y, -3.0f, 30.0f), v.z});
}

void Enemy::CheckPlayerState() {
    const glm::vec3 forward = transform().forward();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const GameManager* race = GameManager::Instance.get();

    onFrontWallSecondary = probe(raycastPositionTop, forward, raycastMaxDistance);
    if (onFrontWallSecondary) forceDirection = up;
    onFrontWall = probe(forwarRaycastPosition, forward, raycastMaxDistance);
    if (onFrontWall) forceDirection = up;
    setAnimatorBool(kFrontWall, onFrontWallSecondary);
    if (onFrontWallSecondary && canClimb) startSequence(ClimbUp());

    grounded = probe(forwarRaycastPosition, -transform().up(), raycastMaxDistance);
    setAnimatorBool(kGrounded, grounded);
    if (grounded) {
        canNavigate = false;
        forceDirection = up;
        if (race && race->gameStarted && canPuff) startSequence(LandPuff());
    } else if (!(race && race->gameEnded)) {
        canNavigate = true;
    }
    probeSideWalls();
}

// Steers by the target's x in the rival's own space: below -1 goes left, above 1 goes right. In
// between, the model straightens and no push is given, so the rival doesn't swing around the
// target's line.
void Enemy::NavigateToNextPlatform() {
    if (!nearestPlatform || !canMove) return;
    if (!canNavigate || onLeftWall || onRightWall || onFrontWall) return;
    const glm::vec3 target = nearestPlatform->transform().position();
    const float x = transform().inverseTransformPoint(target).x;
    const float d = glm::distance(transform().position(), target);
    float side = 0.0f;
    if (x < -1.0f) {
        easeModel(leftRotationTarget);
        side = -1.0f;
    } else if (x > 1.0f) {
        easeModel(rightRotationTarget);
        side = 1.0f;
    } else {
        easeModel(glm::quat(1, 0, 0, 0));
        return;
    }
    if (!playerRigidbody) return;
    // An acceleration toward the target's side, growing with its distance, over this physics step.
    const float dt = engine::Time::deltaTime();
    // With jumpStrength 5, a step of 0.02, smoothTranslation 20 and distance 10 this is 20 long,
    // and the next line adds 20 * 0.02 = 0.4 of speed.
    const glm::vec3 acceleration = side * transform().right() * jumpStrength * dt * smoothTranslation * d;
    glm::vec3 v = playerRigidbody->velocity() + acceleration * dt;
    v.x = std::clamp(v.x, -4.0f, 4.0f);
    playerRigidbody->setVelocity(v);
}

void Enemy::onCollisionEnter(const engine::Collision& collision) {
    engine::Object* other = collision.gameObject();
    if (!other || !playerCollider || !collision.collider) return;
    if (other->compareTag("Enemy") || other->compareTag("Player"))
        engine::Physics::ignoreCollision(*playerCollider, *collision.collider);
}

void Enemy::ResetMovementValues() {
    forwardMoveSpeed = defaultForwardMoveSpeed;
    jumpStrength = defaultJumpStrength;
    setAnimatorSpeed(1.2f);
}

// A plain function, not a coroutine, so canNavigate is set at the call itself. The next ground
// probe that hits clears it again.
engine::Sequence Enemy::Jump() {
    if (canJump) canNavigate = true; // a jump lets the rival steer
    return JumpMove(0.2f);
}

engine::Sequence Enemy::PerformSlide() {
    if (!canSlide) co_return;
    // An obstacle may be running this sequence, so the rival can be gone when the wait ends; self
    // is then empty and no member is touched.
    const engine::Ref<Enemy> self(this);
    canSlide = false;
    setAnimatorTrigger(kSlide);
    co_await engine::WaitForSeconds{0.5f};
    if (self) canSlide = true;
}

engine::Sequence Enemy::ClimbUp() {
    if (!canClimb) co_return;
    const engine::Ref<Enemy> self(this);
    ResetMovementValues();
    holdOnWall();
    do
        co_await engine::NextFrame{};
    while (self && self->onFrontWall);
    if (!self) co_return;
    finishClimb();
}
