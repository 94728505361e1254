#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Object;
class Rigidbody;
} // namespace engine

// A dog that chases the runner while the runner is in its zone (ActiveDog) and, catching it, plays
// the death cut-scene. Leaving the zone sends the dog away for good.
class DogBehavior : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> dogAnimator;
    engine::Ref<engine::Object> player; // the one it chases
    float chaseSpeed = 3.0f;            // units per second
    engine::Ref<engine::Object> Player_;
    engine::Ref<engine::Object> RealCam;
    engine::Ref<engine::Object> DeathCutscene;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

    void StartChasing();
    void StopChasing();
    void StartAttacking();
    void StopAttacking();
    bool chasing() const { return isChasing; }

private:
    void trigger(const char* name);
    bool isChasing = false;
    bool isAttacking = false;
    engine::Ref<engine::Rigidbody> rb;
};
