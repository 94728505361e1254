/*
 * Enabling schedules Des, which hides the referenced object after the delay.
 */
#include "Brask/DisAbleObj.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

ENGINE_COMPONENT(DisAbleObj);

void DisAbleObj::fields(engine::Fields& f) {
    f("Obj_", Obj_);
    f("Time_", Time_);
}

void DisAbleObj::ops(engine::Ops& o) {
    // The name must match the string that onEnable passes to invoke.
    o("Des", &DisAbleObj::Des);
}

void DisAbleObj::onEnable() {
    invoke("Des", Time_);
}

void DisAbleObj::Des() {
    engine::setActiveIfPresent(Obj_, false);
}
