#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/motor/MotorInputButton.h"
#include "engine/motor/MotorInputKey.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class CameraRig;
class CharacterMotor;
class Joystick;

// The player's input to the character motor on its object: every frame the movement axes from the
// on-screen joystick (which follows the keyboard's "Horizontal" and "Vertical" axes by itself), or,
// without one, from those axes when ReadAxes is set; named inputs pressed by keys and on-screen buttons
// (a click presses; the mouse takes buttons and the joystick as a finger does). While it is on, its
// FollowCamera rig follows and looks at this character, so the camera goes with the character played.
//
// Scene fields: "joystick", "ReadAxes", "Keys" (records "Input", "Key"), "Buttons" (records "Input",
// "Button"), "FollowCamera".
class MotorInput : public Behaviour {
public:
    Ref<Joystick> joystick;
    bool ReadAxes = true;
    std::vector<MotorInputKey> Keys;
    std::vector<MotorInputButton> Buttons;
    Ref<CameraRig> FollowCamera;

    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Puts a character at `position`, stopped, and takes the follow camera of its input (if any) along
    // by the same step, so that the camera does not sweep across the world (or through it) after it.
    static void placeCharacter(CharacterMotor& motor, const glm::vec3& position);

private:
    Ref<CharacterMotor> motor_;
};

} // namespace engine
