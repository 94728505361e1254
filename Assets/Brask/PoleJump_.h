#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/motor/MotorTag.h"

namespace engine {
class Animator;
class Object;
class Transform;
} // namespace engine

// On a pole-jump obstacle: when a character carrying PlayerTag runs into it, the character's own
// animator glides its body onto TargetPosition (the landing) between 10 % and 20 % of the animation it
// plays (the pole jump's). Player_Animator is the animator used for a character that has none.
class PoleJump_ : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> Player_Animator;
    engine::MotorTag PlayerTag;
    engine::Ref<engine::Object> TargetPosition;

    void fields(engine::Fields& f) override;
    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    void MatchPlayerToTarget(engine::Transform& playerTransform);
};
