#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace engine {
class MotorEvent;
}

// The runner levels' swipes, on the controlled character: a vertical swipe of touch 0 longer than 50
// pixels raises JUMp (up) or Slide (down) with true; horizontal swipes and cancelled touches do
// nothing, and a swipe may take as long as it likes.
class SwipeController : public engine::Behaviour {
public:
    engine::Ref<engine::MotorEvent> JUMp;
    engine::Ref<engine::MotorEvent> Slide;

    void fields(engine::Fields& f) override;
    void start() override;
    void update() override;

private:
    glm::vec2 startTouchPos{0.0f};
    glm::vec2 endTouchPos{0.0f};
    float swipeThreshold = 50.0f;
};
