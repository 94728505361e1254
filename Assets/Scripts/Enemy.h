#pragma once
#include "Scripts/RaceRunner.h"

namespace engine {
class CapsuleCollider;
}

// A rival runner: the runner's movement model without input. It runs once the race manager starts it,
// probes the course, climbs, runs along side walls and makes the moves course pieces start. It steers
// only in the air, toward the target platform that the last checkpoint it passed picked for it, and it
// passes through the other runners after touching them once.
class Enemy : public RaceRunner {
public:
    bool canNavigate = false;                    // steering allowed: in the air and from the start of a jump
    engine::Ref<engine::Object> nearestPlatform; // the steering target
    float smoothTranslation = 20.0f;             // scale of the steering force
    engine::Ref<engine::Object> forwarRaycastPosition; // origin of the low probes
    engine::Ref<engine::CapsuleCollider> playerCollider;

    Enemy() { canMove = false; }

    void fields(engine::Fields& f) override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    void ResetMovementValues() override;
    engine::Sequence Jump() override;
    engine::Sequence PerformSlide() override;
    engine::Sequence ClimbUp();
    void CheckPlayerState();
    // One physics step of steering toward nearestPlatform.
    void NavigateToNextPlatform();

private:
    void wallRun() override;
    void easeModel(const glm::quat& target);
};
