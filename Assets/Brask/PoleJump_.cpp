/*
 * Turns a collision with a tagged character into a target match on an animator, which steers the
 * character's root to the position and rotation of TargetPosition. The collision callback filters
 * by PlayerTag and passes on the character's transform.
 */
#include "Brask/PoleJump_.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

ENGINE_COMPONENT(PoleJump_);

namespace {
constexpr float kMatchFrom = 0.1f, kMatchTo = 0.2f;
} // namespace

void PoleJump_::fields(engine::Fields& f) {
    f("Player_Animator", Player_Animator);
    f("PlayerTag", PlayerTag);
    f("TargetPosition", TargetPosition);
}

void PoleJump_::start() {
    // This scene-wide search only supplies the fallback; MatchPlayerToTarget first tries the
    // animator on the character itself.
    if (!Player_Animator) Player_Animator = engine::Object::findObjectOfType<engine::Animator>();
}

void PoleJump_::onCollisionEnter(const engine::Collision& collision) {
    engine::Object* other = collision.gameObject();
    if (!other || !PlayerTag.carriedBy(*other)) return;
    engine::Log::info("PlayerEnter");
    MatchPlayerToTarget(other->transform());
}

// The animator matched is the character's own: the one on the object that ran into the obstacle.
void PoleJump_::MatchPlayerToTarget(engine::Transform& playerTransform) {
    engine::Animator* animator = playerTransform.object().getComponent<engine::Animator>();
    if (!animator) animator = Player_Animator.get();
    if (!animator || !TargetPosition) return;
    engine::MatchTargetWeightMask mask;
    // Full weight on all three axes and on rotation, so the match aims for the target's complete
    // pose.
    mask.positionXYZWeight = glm::vec3(1.0f);
    mask.rotationWeight = 1.0f;
    const engine::Transform& target = TargetPosition->transform();
    animator->matchTarget(target.position(), target.rotation(), engine::AvatarTarget::Root, mask, kMatchFrom,
                          kMatchTo);
}
