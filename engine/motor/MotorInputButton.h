#pragma once
#include "engine/core/Ref.h"

#include <string>

namespace engine {

class Button;
class Fields;

// An on-screen button that presses one of the motor's named inputs: "Input" ("Jump") and "Button" (the
// button, Target in code).
struct MotorInputButton {
    std::string Input;
    Ref<engine::Button> Target;

    void fields(Fields& f);
};

} // namespace engine
