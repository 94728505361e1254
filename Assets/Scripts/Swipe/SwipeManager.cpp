/*
 * Turns a press and release, by touch 0 or the left mouse button, into one of four static swipe
 * events. Both inputs are polled each update and share one start point, start time and isTouching
 * flag, so a release counts only after a recorded press. ProcessSwipe then filters by time and
 * length and picks the direction.
 */
#include "Scripts/Swipe/SwipeManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

ENGINE_COMPONENT(SwipeManager);

void SwipeManager::update() {
    ProcessTouchInput();
    ProcessMouseInput();
}

void SwipeManager::begin(glm::vec2 position) {
    startPos = position;
    startTime = engine::Time::time();
    isTouching = true;
}

void SwipeManager::ProcessTouchInput() {
    if (engine::Input::touchCount() < 1) return;
    const engine::Touch touch = engine::Input::getTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        begin(touch.position);
    } else if ((touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Cancelled) &&
               isTouching) {
        ProcessSwipe(touch.position);
        isTouching = false;
    }
}

void SwipeManager::ProcessMouseInput() {
    if (engine::Input::getMouseButtonDown(0)) {
        begin(engine::Input::mousePosition());
    } else if (engine::Input::getMouseButtonUp(0) && isTouching) {
        ProcessSwipe(engine::Input::mousePosition());
        isTouching = false;
    }
}

void SwipeManager::ProcessSwipe(glm::vec2 endPos) {
    if (engine::Time::time() - startTime > maxSwipeTime) return;
    const glm::vec2 d = endPos - startPos;
    const float length = glm::length(d);
    if (length < minSwipeDistance) return;
    // The power below 1 lifts short swipes: 150 pixels gives 0.5 to the power 0.7, about 0.62.
    // From 300 pixels on, min holds the strength at 1.
    const float strength = std::pow(std::min(length / maxSwipeDistance, 1.0f), 0.7f);
    // An exact diagonal counts as horizontal, since the vertical part must be strictly larger.
    if (std::abs(d.y) > std::abs(d.x)) {
        if (d.y > 0.0f)
            OnSwipeUp.raise(strength);
        else
            OnSwipeDown.raise();
    } else if (d.x > 0.0f) {
        OnSwipeRight.raise(strength);
    } else {
        OnSwipeLeft.raise(strength);
    }
}
