/*
 * Runs a chase in physics steps, steered by two flags: isChasing lets fixedUpdate move the body
 * and isAttacking blocks it. StartChasing sets the chase going, and contact with an object tagged
 * "Player" turns it into an attack. StopChasing and StartAttacking both end by destroying the
 * dog's object.
 */
#include "Tovin_Characters/DogBehavior.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <glm/glm.hpp>

ENGINE_COMPONENT(DogBehavior);

namespace {
constexpr float kTooClose = 0.00001f;
}

void DogBehavior::fields(engine::Fields& f) {
    f("dogAnimator", dogAnimator);
    f("player", player);
    f("chaseSpeed", chaseSpeed);
    f("Player_", Player_);
    f("RealCam", RealCam);
    f("DeathCutscene", DeathCutscene);
}

void DogBehavior::ops(engine::Ops& o) {
    o("StartChasing", &DogBehavior::StartChasing);
    o("StopChasing", &DogBehavior::StopChasing);
    o("StartAttacking", &DogBehavior::StartAttacking);
    o("StopAttacking", &DogBehavior::StopAttacking);
}

void DogBehavior::trigger(const char* name) {
    if (dogAnimator) dogAnimator->setTrigger(name);
}

void DogBehavior::start() {
    rb = getComponent<engine::Rigidbody>();
    trigger("Idle");
}

void DogBehavior::fixedUpdate() {
    if (!isChasing || isAttacking || !player || !rb) return;
    const glm::vec3 from = transform().position();
    const glm::vec3 to = player->transform().position();
    const glm::vec3 d = to - from;
    // Normalizing a zero vector divides by zero and gives NaN, so a dog standing on its target
    // gets a zero direction and stays where it is.
    const glm::vec3 dir = glm::length(d) < kTooClose ? glm::vec3(0.0f) : glm::normalize(d);
    // At the default speed of 3 and a step of 0.02 s the body moves 0.06 units straight at the
    // target, height included.
    rb->movePosition(from + dir * chaseSpeed * engine::Time::deltaTime());
    // The target's height is replaced by the dog's own, so the dog turns without tilting. With the
    // target straight above or below there is no direction to face, and the old rotation stays.
    const glm::vec3 look{to.x, from.y, to.z};
    if (glm::length(look - from) >= kTooClose) transform().lookAt(look);
}

void DogBehavior::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag("Player")) StartAttacking();
}

void DogBehavior::StartChasing() {
    isChasing = true;
    trigger("Chase");
    engine::Log::info("Start chasing the player.");
}

void DogBehavior::StopChasing() {
    isChasing = false;
    trigger("Idle");
    engine::Log::info("Stopped chasing the player.");
    engine::Object::destroy(&object());
}

void DogBehavior::StartAttacking() {
    // Further contacts during an attack must not switch the cut-scene objects again.
    if (isAttacking) return;
    isChasing = false;
    isAttacking = true;
    trigger("Attack");
    engine::setActiveIfPresent(DeathCutscene, true);
    engine::setActiveIfPresent(Player_, false);
    engine::setActiveIfPresent(RealCam, false);
    engine::Object::destroy(&object());
}

void DogBehavior::StopAttacking() {
    isAttacking = false;
    trigger("Idle");
    engine::Log::info("Stopped attacking the player.");
}
