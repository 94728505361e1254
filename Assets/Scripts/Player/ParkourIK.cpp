/*
 * Moves two target objects to a contact point and, in the animator's IK callback, blends the left
 * hand and right foot toward them with one shared weight that follows the "Parkouring" bool.
 */
#include "Scripts/Player/ParkourIK.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

ENGINE_COMPONENT(ParkourIK);

namespace {
constexpr float kHandAbove = 0.2f;
constexpr float kFootBelow = 0.3f;
} // namespace

void ParkourIK::fields(engine::Fields& f) {
    f("leftHandTarget", leftHandTarget);
    f("rightFootTarget", rightFootTarget);
    f("ikWeightSpeed", ikWeightSpeed);
}

void ParkourIK::start() {
    animator = getComponent<engine::Animator>();
}

void ParkourIK::AutoPositionLimbs(const glm::vec3& targetPosition) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (leftHandTarget) leftHandTarget->transform().setPosition(targetPosition + up * kHandAbove);
    if (rightFootTarget) rightFootTarget->transform().setPosition(targetPosition - up * kFootBelow);
}

void ParkourIK::onAnimatorIK(int /*layer*/) {
    if (!animator) return;
    // The weight moves once a frame, however many layers ask for goals.
    if (engine::Time::frameCount() != weighedFrame_) {
        weighedFrame_ = engine::Time::frameCount();
        const float target = animator->getBool("Parkouring") ? 1.0f : 0.0f;
        // Each frame closes a share of the remaining gap, so a fade starts quickly and then
        // tapers: with a share of 0.1, a weight of 0 goes to 0.1 and then to 0.19.
        currentWeight +=
            (target - currentWeight) * engine::maths::easeShare(ikWeightSpeed, engine::Time::deltaTime());
    }
    using Goal = engine::AvatarIKGoal;
    if (leftHandTarget) animator->setIKPosition(Goal::LeftHand, leftHandTarget->transform().position());
    // A limb without a target gets weight 0, so a goal position set earlier no longer pulls on it;
    // the other limb still follows the shared weight.
    animator->setIKPositionWeight(Goal::LeftHand, leftHandTarget ? currentWeight : 0.0f);
    if (rightFootTarget) animator->setIKPosition(Goal::RightFoot, rightFootTarget->transform().position());
    animator->setIKPositionWeight(Goal::RightFoot, rightFootTarget ? currentWeight : 0.0f);
}
