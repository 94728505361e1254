#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace engine {
class Animator;
}
class EnvironmentSensor;

// The sensing runner's action machine: it takes the requested actions, picks their animation states
// from the next obstacle's height and depth and keeps the action that is under way.
//
// An action lasts until the move it names is over (the runner reports it with CompleteAction) or
// another request replaces it; only a climb holds the machine until it ends.
class ParkourAI : public engine::Behaviour {
public:
    enum class ParkourAction { None, Jump, Slide, Climb, Collide, FreeFall, Boost, MonkeyVault };

    engine::Ref<engine::Animator> animator;
    engine::Ref<EnvironmentSensor> environmentSensor;
    ParkourAction currentAction = ParkourAction::None;

    void start() override;

    // Takes a request by the action's name; false when it is refused (an unknown name, any request but
    // "Climb" during a climb, a repeat of the slide, climb or collide under way).
    bool ExecuteAction(std::string_view actionName);
    // The move of that action is over: the machine has no action under way again.
    void CompleteAction(ParkourAction action);
    // Whether the last accepted slide was the long one.
    bool isLongSlide() const { return longSlide_; }

private:
    void takeParts();
    bool longSlide_ = false;
};

ENGINE_ENUM_NAMES(ParkourAI::ParkourAction, "None", "Jump", "Slide", "Climb", "Collide", "FreeFall", "Boost",
                  "MonkeyVault");
