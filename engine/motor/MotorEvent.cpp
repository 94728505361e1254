/*
 * Passes a raised bool on to the bound listeners, and exposes Invoke as an op for bindings to
 * call.
 */
#include "engine/motor/MotorEvent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {

ENGINE_COMPONENT(MotorEvent);

void MotorEvent::Invoke(bool value) {
    Response.invoke(OpArg(value));
}

void MotorEvent::fields(Fields& f) {
    f("Response", Response);
}

void MotorEvent::ops(Ops& o) {
    o("Invoke", &MotorEvent::Invoke);
}

} // namespace engine
