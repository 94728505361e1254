#pragma once
#include <string>

namespace engine {

class Fields;

// One ability of a controller mode: what the character plays (an animator state) and for how long.
struct MotorAbility {
    int Index = 1; // how zones, gates and the pin name it; 0 is never an ability
    std::string Name;
    std::string Animation; // the animator state cross-faded to
    float Duration = 1.0f; // seconds it holds the character

    void fields(Fields& f);
};

} // namespace engine
