#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Object;
} // namespace engine

// Hand inverse kinematics on an animated character: while ikActive, each hand with a target reaches for
// it (position and rotation); switched off, the hands and the look-at let go.
class IKControl : public engine::Behaviour {
public:
    bool ikActive = false;
    engine::Ref<engine::Object> rightHandObj;
    engine::Ref<engine::Object> leftHandObj;

    void fields(engine::Fields& f) override;
    void start() override;
    void onAnimatorIK(int layer) override;

private:
    engine::Ref<engine::Animator> animator;
};
