#pragma once
#include "engine/input/Input.h"

#include <string>

namespace engine {

class Fields;

// A key that presses one of the motor's named inputs: "Input" ("Jump") and "Key" (an SDL key name:
// "Space", "Left Ctrl", "Up").
struct MotorInputKey {
    std::string Input;
    KeyCode Key = KeyCode::None;

    void fields(Fields& f);
};

} // namespace engine
