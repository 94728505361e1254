#include "Brask/RunnerCheckpoint.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/motor/MotorInput.h"
#include "engine/physics/Rigidbody.h"

#include <string>

ENGINE_COMPONENT(RunnerCheckpoint);

void RunnerCheckpoint::fields(engine::Fields& f) {
    f("lastCheckpoint", lastCheckpoint);
}

void RunnerCheckpoint::ResetMovementValues() {
    auto* motor = getComponent<engine::CharacterMotor>();
    if (!motor) {
        engine::Log::warning(std::string("RunnerCheckpoint on \"")
                                 .append(object().path())
                                 .append("\": no CharacterMotor to reset"));
        return;
    }
    // The body is still where the character fell; the follow camera goes along by the same step, so it
    // does not end up ahead of the character (whose forward is where the camera looks).
    const glm::vec3 to = object().transform().position();
    auto* body = getComponent<engine::Rigidbody>();
    const glm::vec3 step = body ? to - body->position() : glm::vec3(0.0f);
    motor->teleport(to);
    motor->setVelocity(glm::vec3(0.0f));
    auto* input = getComponent<engine::MotorInput>();
    if (input && input->FollowCamera) {
        engine::Transform& rig = input->FollowCamera->object().transform();
        input->FollowCamera->forceCameraPosition(rig.position() + step, rig.rotation());
    }
}
