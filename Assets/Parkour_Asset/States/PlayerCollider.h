#pragma once
#include "engine/core/Ref.h"
#include "engine/motor/MotorReaction.h"

#include <vector>

namespace engine {
class Object;
}

// A reaction that switches a set of objects solid or not: every collider on each target and below it
// (switched-off ones too) is enabled or disabled, and the target's own rigid body is made kinematic
// when the colliders go off and dynamic when they come on. Every target is handled; the reaction
// reports false when a target is missing or has no rigid body.
class PlayerCollider : public engine::MotorReaction {
public:
    std::vector<engine::Ref<engine::Object>> targetObjects;
    bool enable = false;

    void fields(engine::Fields& f) override;
    bool _TryReact(engine::Component& reactor) override;
    std::type_index ReactionType() const override;
};
