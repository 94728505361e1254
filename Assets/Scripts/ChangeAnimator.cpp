/*
 * Prepares a runner model's animator and trails once, then lets other code switch the trails and
 * the lock display. The trails begin switched off and come on through EnableTrails. The locker and
 * the unlocked banner are always set to opposite states.
 */
#include "Scripts/ChangeAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Image.h"

ENGINE_COMPONENT(ChangeAnimator);

void ChangeAnimator::fields(engine::Fields& f) {
    f("mainMenuAnimator", mainMenuAnimator);
    f("animationID", animationID);
    f("locker", locker);
    f("leftHandTrail", leftHandTrail);
    f("rightHandTrail", rightHandTrail);
    f("costToUnlock", costToUnlock);
    f("unlockedBanner", unlockedBanner);
}

void ChangeAnimator::start() {
    setUp();
}

void ChangeAnimator::setUp() {
    // start may come after a caller has already run this. A second pass would switch the trails
    // off again and set the controller anew.
    if (setUpDone_) return;
    setUpDone_ = true;
    setTrails(false);
    currentAnimator = getComponent<engine::Animator>();
    if (!currentAnimator) return;
    if (engine::SceneManager::activeSceneBuildIndex() == 0) {
        // The controller is replaced before the parameter is set, so that AnimationID lands on the
        // controller that stays in use.
        if (mainMenuAnimator) currentAnimator->setController(mainMenuAnimator);
        currentAnimator->setInteger("AnimationID", animationID);
    } else {
        currentAnimator->setBool("NotMainMenu", true);
    }
}

void ChangeAnimator::setTrails(bool on) {
    if (leftHandTrail) leftHandTrail->setEnabled(on);
    if (rightHandTrail) rightHandTrail->setEnabled(on);
}

engine::Sequence ChangeAnimator::EnableTrails() {
    // The model can be destroyed during the wait, so the reference is tested before any member is
    // touched. The wait also gives start time to run, whose setUp switches the trails off.
    const engine::Ref<ChangeAnimator> self(this);
    co_await engine::WaitForSeconds{0.1f};
    if (self) setTrails(true);
}

void ChangeAnimator::LockThisCharacter() {
    if (locker) locker->object().setActive(true);
    engine::setActiveIfPresent(unlockedBanner, false);
}

void ChangeAnimator::UnlockThisCharacter() {
    if (locker) locker->object().setActive(false);
    engine::setActiveIfPresent(unlockedBanner, true);
}

void ChangeAnimator::AlreadyUnlocked() {
    UnlockThisCharacter();
}
