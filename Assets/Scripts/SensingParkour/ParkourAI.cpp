/*
 * Turns an action name into an enum value, decides whether it may replace the action under way and
 * starts the matching animation. The sensor is read at the moment of the request, so the state
 * fits the obstacle ahead at that time. An accepted action stays in currentAction until it is
 * replaced or completed.
 */
#include "Scripts/SensingParkour/ParkourAI.h"

#include "Scripts/SensingParkour/EnvironmentSensor.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

#include <string>

ENGINE_COMPONENT(ParkourAI);

namespace {
constexpr float kLongSlideDepth = 2.0f;
constexpr float kHighClimb = 1.8f;
constexpr float kStateFade = 0.05f;
} // namespace

void ParkourAI::start() {
    takeParts();
}

// Fills only empty references. ExecuteAction calls it again, so a request that comes before start
// still finds its parts.
void ParkourAI::takeParts() {
    if (!animator) animator = getComponent<engine::Animator>();
    if (!environmentSensor) environmentSensor = getComponent<EnvironmentSensor>();
}

bool ParkourAI::ExecuteAction(std::string_view actionName) {
    using Names = engine::EnumNames<ParkourAction>;
    int index = -1;
    // The index becomes the enum value, so the name table must keep the enum's order.
    for (int i = 0; i < Names::count; ++i)
        if (Names::names[i] == actionName) index = i;
    if (index < 0) {
        engine::Log::warning(std::string("ParkourAI: no action named ").append(actionName));
        return false;
    }
    const auto action = static_cast<ParkourAction>(index);
    if (currentAction == ParkourAction::Climb && action != ParkourAction::Climb) return false;
    // Jump is not in this list: a repeated jump is accepted and measures the obstacle again.
    if (action == currentAction && (action == ParkourAction::Slide || action == ParkourAction::Climb ||
                                    action == ParkourAction::Collide))
        return false;
    takeParts();
    currentAction = action;
    switch (action) {
    case ParkourAction::Jump:
        if (animator && environmentSensor)
            animator->setFloat("JumpHeight", environmentSensor->GetNextObstacleHeight());
        break;
    case ParkourAction::Slide:
        // Stored even without an animator, because the slide's duration is chosen from it. A depth
        // of exactly 2, or nothing ahead, gives the short slide.
        longSlide_ = environmentSensor && environmentSensor->GetNextObstacleLength() > kLongSlideDepth;
        if (animator) animator->crossFade(longSlide_ ? "Slide_Long" : "Slide_Short", kStateFade);
        break;
    case ParkourAction::Climb:
        if (animator && environmentSensor)
            animator->crossFade(environmentSensor->GetNextObstacleHeight() > kHighClimb ? "Climb_High"
                                                                                        : "Climb_Low",
                                kStateFade);
        break;
    default:
        break;
    }
    return true;
}

void ParkourAI::CompleteAction(ParkourAction action) {
    // A late report for an action already replaced leaves the new one alone.
    if (currentAction == action) currentAction = ParkourAction::None;
}
