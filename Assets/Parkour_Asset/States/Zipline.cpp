/*
 * Extends MotorState with a configurable exit status, which must be set before the base
 * AllowStateExit is called; activation is unchanged.
 */
#include "Parkour_Asset/States/Zipline.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

ENGINE_COMPONENT(Zipline);

void Zipline::fields(engine::Fields& f) {
    MotorState::fields(f);
    f("StateExitStatus_", StateExitStatus_);
}

void Zipline::Activate() {
    MotorState::Activate();
}

void Zipline::AllowStateExit() {
    SetExitStatus(StateExitStatus_);
    MotorState::AllowStateExit();
}
