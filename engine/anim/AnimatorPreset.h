#pragma once
#include "engine/core/Behaviour.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// Parameter values of a scene file for an animator: {"CanRun": true, "AnimationID": 4, "Speed": 0.5}.
struct AnimatorValues {
    nlohmann::json values = nlohmann::json::object();
};
void read(Fields& f, const nlohmann::json& j, AnimatorValues& v);
void write(nlohmann::json& j, const AnimatorValues& v);

// Sets up the animator of its object when its scene starts, for scenes that show characters and windows
// without game code: parameter values (bools, whole numbers, floats by the parameter's type), then
// triggers, then a state to play.
class AnimatorPreset : public Behaviour {
public:
    AnimatorValues parameters;
    std::vector<std::string> triggers;
    std::string state; // empty: the controller's default
    float normalizedTime = 0.0f;

    void fields(Fields& f) override;
    void start() override;
};

} // namespace engine
