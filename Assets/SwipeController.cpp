/*
 * Reads touch 0 in each update and turns a mainly vertical swipe into a jump or slide event on the
 * linked motor events. The start position is stored when the touch begins and compared once, when
 * it ends, so nothing is raised while the finger is still moving.
 */
#include "SwipeController.h"

#include "QV_AllData/QV_HiddenData.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/motor/MotorEvent.h"

#include <cmath>
#include <string>

ENGINE_COMPONENT(SwipeController);

void SwipeController::fields(engine::Fields& f) {
    f("JUMp", JUMp);
    f("Slide", Slide);
}

void SwipeController::start() {
    engine::analytics::Analytics::logEvent("RunnerNewMode" +
                                           std::to_string(QV_HiddenData::instance.CurrentMission));
}

void SwipeController::update() {
    if (engine::Input::touchCount() < 1) return;
    const engine::Touch touch = engine::Input::getTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        startTouchPos = touch.position;
        return;
    }
    if (touch.phase != engine::TouchPhase::Ended) return;
    endTouchPos = touch.position;
    const float dy = endTouchPos.y - startTouchPos.y;
    const float dx = endTouchPos.x - startTouchPos.x;
    // The vertical part must exceed both the threshold and the horizontal part. With dy 60 and dx
    // 20 the swipe is a jump; dy 50, or dy 60 with dx 60, does nothing.
    if (std::abs(dy) <= swipeThreshold || std::abs(dy) <= std::abs(dx)) return;
    if (dy > 0.0f) {
        engine::Log::info("Swipe Up Detected - Jump Triggered");
        if (JUMp) JUMp->Invoke(true);
    } else {
        engine::Log::info("Swipe Down Detected - Slide Triggered");
        if (Slide) Slide->Invoke(true);
    }
}
