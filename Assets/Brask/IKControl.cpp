/*
 * Feeds hand targets to the animator from its IK callback. The animator is looked up once in
 * start; each callback then either clears the weights or sets weight and pose for the hands that
 * have a target.
 */
#include "Brask/IKControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

ENGINE_COMPONENT(IKControl);

void IKControl::fields(engine::Fields& f) {
    f("ikActive", ikActive);
    f("rightHandObj", rightHandObj);
    f("leftHandObj", leftHandObj);
}

void IKControl::start() {
    animator = getComponent<engine::Animator>();
}

void IKControl::onAnimatorIK(int /*layer*/) {
    engine::Animator* a = animator.get();
    if (!a) return;
    using engine::AvatarIKGoal;
    // All five weights go to 0, so the animation alone poses the hands and head again.
    if (!ikActive) {
        a->setIKPositionWeight(AvatarIKGoal::LeftHand, 0.0f);
        a->setIKPositionWeight(AvatarIKGoal::RightHand, 0.0f);
        a->setIKRotationWeight(AvatarIKGoal::RightHand, 0.0f);
        a->setIKRotationWeight(AvatarIKGoal::LeftHand, 0.0f);
        a->setLookAtWeight(0.0f);
        return;
    }
    const auto reach = [a](AvatarIKGoal hand, const engine::Ref<engine::Object>& target) {
        // A hand without a target is left alone: neither its weight nor its pose is written, and
        // the other hand still works.
        if (!target) return;
        a->setIKPositionWeight(hand, 1.0f);
        a->setIKRotationWeight(hand, 1.0f);
        a->setIKPosition(hand, target->transform().position());
        a->setIKRotation(hand, target->transform().rotation());
    };
    reach(AvatarIKGoal::RightHand, rightHandObj);
    reach(AvatarIKGoal::LeftHand, leftHandObj);
}
