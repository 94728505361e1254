/*
 * Schedules Des by name on enabling; Des then destroys either this object or the one referred to.
 */
#include "Brask/DesTime.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

ENGINE_COMPONENT(DesTime);

void DesTime::fields(engine::Fields& f) {
    f("Obj", Obj);
    f("Time_", Time_);
}

void DesTime::ops(engine::Ops& o) {
    o("Des", &DesTime::Des);
}

void DesTime::onEnable() {
    // Decided now, because a reference whose object has gone also reads as empty, and Des would
    // then destroy its own object.
    ownObject_ = !Obj;
    invoke("Des", Time_);
}

void DesTime::Des() {
    if (ownObject_)
        engine::Object::destroy(&object());
    else if (Obj) // gone already: nothing left to destroy
        engine::Object::destroy(Obj.get());
}
