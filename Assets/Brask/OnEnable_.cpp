/*
 * Switches on the object in Obj_ each time this component is enabled, if one is set.
 */
#include "Brask/OnEnable_.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

ENGINE_COMPONENT(OnEnable_);

void OnEnable_::fields(engine::Fields& f) {
    f("Obj_", Obj_);
}

void OnEnable_::onEnable() {
    engine::setActiveIfPresent(Obj_, true);
}
