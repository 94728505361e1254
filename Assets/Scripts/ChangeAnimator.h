#pragma once
#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Animator;
class Image;
class TrailRenderer;
} // namespace engine

// On every runner model and roster entry: sets the model's animation up for the race menu (build index
// 0: the pedestal controller and its animation number) or for a course ("NotMainMenu"), shows a roster
// entry's lock state, carries its price in gold and switches the hand trails on shortly after the race
// manager spawned the model.
class ChangeAnimator : public engine::Behaviour {
public:
    engine::AnimatorControllerRef mainMenuAnimator;
    engine::Ref<engine::Animator> currentAnimator;
    int animationID = 0;
    engine::Ref<engine::Image> locker;
    engine::Ref<engine::TrailRenderer> leftHandTrail;
    engine::Ref<engine::TrailRenderer> rightHandTrail;
    int costToUnlock = 0;
    engine::Ref<engine::Object> unlockedBanner;

    void fields(engine::Fields& f) override;
    void start() override;
    // The set-up of start, done once: a caller that drives the model's animator at once (the pedestal's
    // "Selected") sets the model up first, so the parameter reaches the controller the model will have.
    void setUp();

    engine::Sequence EnableTrails();
    void LockThisCharacter();
    void UnlockThisCharacter();
    void AlreadyUnlocked();
    int GetCostToUnlock() const { return costToUnlock; }

private:
    void setTrails(bool on);
    bool setUpDone_ = false;
};
