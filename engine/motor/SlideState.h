#pragma once
#include "engine/motor/MotorState.h"

namespace engine {

// A slide along the ground: on its input, on the ground, the character crouches (the motor's crouching
// stance lowers the capsule) and slides on the way it faces at SlideSpeed or faster, slowing down by
// Friction. It holds until Duration is over and there is room to stand up, then stands again; under a
// low ceiling it crawls on at CrawlSpeed or faster, so that it comes out at the other side.
//
// Scene fields: "SlideSpeed", "Duration", "Friction" (units a second, per second), "CrawlSpeed".
class SlideState : public MotorState {
public:
    float SlideSpeed = 7.0f;
    float Duration = 0.7f;
    float Friction = 4.0f;
    float CrawlSpeed = 1.5f;

    void fields(Fields& f) override;
    void Activate() override;
    void OnActiveStep(float dt) override;
    void TryExitState() override;
    void ExitState() override;

private:
    bool roomToStand() const;
    glm::vec3 direction_{0.0f, 0.0f, 1.0f};
    float speed_ = 0.0f;
};

} // namespace engine
