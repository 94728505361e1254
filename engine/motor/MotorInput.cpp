#include "engine/motor/MotorInput.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"

namespace engine {

ENGINE_COMPONENT(MotorInput);

void MotorInput::fields(Fields& f) {
    f("joystick", joystick);
    f("ReadAxes", ReadAxes);
    f("Keys", Keys);
    f("Buttons", Buttons);
    f("FollowCamera", FollowCamera);
}

void MotorInput::onEnable() {
    motor_ = getComponent<CharacterMotor>();
    const Ref<MotorInput> self(this);
    for (const MotorInputButton& b : Buttons) {
        if (!b.Target) continue;
        // Copied into the listener, so a click doesn't depend on the Buttons list staying as it
        // is.
        const std::string input = b.Input;
        b.Target->onClick.addListener(
            [self, input] {
                if (self && self->motor_) self->motor_->PressInput(input);
            },
            this);
    }
    if (FollowCamera) {
        FollowCamera->follow = &object();
        FollowCamera->lookAt = &object();
    }
}

void MotorInput::onDisable() {
    for (const MotorInputButton& b : Buttons)
        if (b.Target) b.Target->onClick.removeListener(this);
}

void MotorInput::update() {
    CharacterMotor* motor = motor_.get();
    if (!motor) return;
    glm::vec2 axis(0.0f);
    if (joystick)
        axis = joystick->Direction();
    else if (ReadAxes)
        axis = {Input::getAxis("Horizontal"), Input::getAxis("Vertical")};
    // Sent every frame, zero included, so that letting go of the stick reaches the motor.
    motor->SetInputAxis(axis);
    for (const MotorInputKey& k : Keys)
        if (Input::getKeyDown(k.Key)) motor->PressInput(k.Input);
}

void MotorInput::placeCharacter(CharacterMotor& motor, const glm::vec3& position) {
    // Where the body is now: a transform moved by code this frame has not taken the body along yet.
    const Rigidbody* body = motor.body();
    const glm::vec3 step = position - (body ? body->position() : motor.position());
    motor.teleport(position);
    motor.object().transform().setPosition(position);
    motor.setVelocity(glm::vec3(0.0f));
    auto* input = motor.getComponent<MotorInput>();
    if (input && input->FollowCamera) input->FollowCamera->shiftBy(step);
}

} // namespace engine
