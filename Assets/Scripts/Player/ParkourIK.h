#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {
class Animator;
class Object;
} // namespace engine

// Puts the left hand and the right foot on their targets while the animator's "Parkouring" is set,
// fading the goals in and out at ikWeightSpeed per second.
class ParkourIK : public engine::Behaviour {
public:
    engine::Ref<engine::Object> leftHandTarget;
    engine::Ref<engine::Object> rightFootTarget;
    float ikWeightSpeed = 5.0f;
    engine::Ref<engine::Animator> animator;
    float currentWeight = 0.0f;

    void fields(engine::Fields& f) override;
    void start() override;
    void onAnimatorIK(int layer) override;

    // The hand goes 0.2 above the point and the foot 0.3 below it.
    void AutoPositionLimbs(const glm::vec3& targetPosition);

private:
    int64_t weighedFrame_ = -1;
};
