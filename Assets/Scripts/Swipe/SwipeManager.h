#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EngineEvent.h"

#include <glm/glm.hpp>

// A general swipe detector: a gesture of touch 0 (or of the left mouse button) between 50 and any
// number of pixels long, done within half a second, raises the static event of its main direction;
// up, left and right carry its strength, (length / 300) to the power 0.7, at most 1.
class SwipeManager : public engine::Behaviour {
public:
    static inline engine::EngineEvent<float> OnSwipeUp;
    static inline engine::EngineEvent<> OnSwipeDown;
    static inline engine::EngineEvent<float> OnSwipeLeft;
    static inline engine::EngineEvent<float> OnSwipeRight;

    void update() override;

    void ProcessTouchInput();
    void ProcessMouseInput();
    void ProcessSwipe(glm::vec2 endPos);

private:
    void begin(glm::vec2 position);

    float minSwipeDistance = 50.0f;
    float maxSwipeDistance = 300.0f;
    float maxSwipeTime = 0.5f;
    glm::vec2 startPos{0.0f};
    float startTime = 0.0f;
    bool isTouching = false;
};
