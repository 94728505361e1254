#include "Brask/RunnerCheckpoint.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/motor/MotorInput.h"
#include "engine/physics/Collider.h"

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
    engine::MotorInput::placeCharacter(*motor, object().transform().position());
}

void RunnerCheckpoint::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag(kCheckpointTag)) lastCheckpoint = &other.object();
}
