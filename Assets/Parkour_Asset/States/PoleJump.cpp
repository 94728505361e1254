/*
 * Adds an exit status to MotorState: it is set before the base AllowStateExit runs, so the order
 * matters there.
 */
#include "Parkour_Asset/States/PoleJump.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

ENGINE_COMPONENT(PoleJump);

void PoleJump::fields(engine::Fields& f) {
    MotorState::fields(f);
    f("ExitStatus", ExitStatus);
}

void PoleJump::Activate() {
    MotorState::Activate();
}

void PoleJump::AllowStateExit() {
    SetExitStatus(ExitStatus);
    MotorState::AllowStateExit();
}
