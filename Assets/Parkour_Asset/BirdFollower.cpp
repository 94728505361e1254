/*
 * Moves the bird a fraction of the remaining way to its target on each fixed step, so it slows
 * down as it gets near. The followed body's speed against idleThreshold chooses between perching
 * and flying, and the animator's flag follows that choice. Without a player or a shoulder point
 * the bird stays where it is.
 */
#include "Parkour_Asset/BirdFollower.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/motor/MotorInput.h"
#include "engine/physics/Rigidbody.h"

#include <glm/gtc/quaternion.hpp>

ENGINE_COMPONENT(BirdFollower);

namespace {
constexpr const char* kShoulderPoint = "shoulderPoint";
constexpr const char* kFlying = "isFlying";
} // namespace

void BirdFollower::fields(engine::Fields& f) {
    f("player", player);
    f("shoulderPoint", shoulderPoint);
    f("followOffset", followOffset);
    f("followSpeed", followSpeed);
    f("sittingSpeed", sittingSpeed);
    f("randomMovementRange", randomMovementRange);
    f("idleThreshold", idleThreshold);
    f("smoothFactor", smoothFactor);
}

void BirdFollower::start() {
    findPlayer();
    animator = getComponent<engine::Animator>();
}

// Finds the character through its MotorInput and replaces all three references together, including
// any player or shoulder point set in the scene.
void BirdFollower::findPlayer() {
    engine::MotorInput* input = engine::Object::findObjectOfType<engine::MotorInput>();
    player = input ? &input->object() : nullptr;
    engine::Object* shoulder = engine::Object::find(kShoulderPoint);
    shoulderPoint = shoulder;
    playerRb = input ? input->getComponent<engine::Rigidbody>() : nullptr;
}

void BirdFollower::fixedUpdate() {
    if (player && !player->activeInHierarchy()) findPlayer();
    if (!player || !shoulderPoint) return;
    const float dt = engine::Time::deltaTime();
    // A character without a Rigidbody counts as moving at 1, above the default threshold of 0.1,
    // so the bird flies.
    const float speed = playerRb ? glm::length(playerRb->velocity()) : 1.0f;
    engine::Transform& self = transform();
    if (speed < idleThreshold) {
        if (!isSitting) {
            isSitting = true;
            if (animator) animator->setBool(kFlying, false);
        }
        // Clamped so that a long step cannot overshoot: sittingSpeed 2 with a step of 0.02 covers
        // 4% of the gap, and a product above 1 lands on the point.
        const float t = engine::maths::clamp01(sittingSpeed * dt);
        self.setPosition(glm::mix(self.position(), shoulderPoint->transform().position(), t));
        self.setRotation(engine::maths::slerp(self.rotation(), shoulderPoint->transform().rotation(), t));
        return;
    }
    isSitting = false;
    if (animator) animator->setBool(kFlying, true);
    const float r = randomMovementRange;
    glm::vec3 jitter;
    jitter.x = engine::Random::range(-r, r);
    jitter.y = engine::Random::range(-r, r);
    jitter.z = engine::Random::range(-r, r);
    // smoothFactor scales the jitter: with the defaults, 0.5 * 0.1 leaves at most 0.05 on each
    // axis.
    targetPosition =
        player->transform().position() + followOffset + jitter * engine::maths::clamp01(smoothFactor);
    const float t = engine::maths::clamp01(followSpeed * dt);
    self.setPosition(glm::mix(self.position(), targetPosition, t));
    const glm::vec3 look = player->transform().position() - self.position();
    // Too short a vector gives no usable direction, so the bird keeps its rotation.
    if (glm::length(look) > 1e-4f)
        self.setRotation(engine::maths::slerp(self.rotation(), engine::maths::lookRotation(look), t));
}
