/*
 * Forwards the disable callback to an event exposed as the field On_Disable.
 */
#include "Brask/OnDisable_Event.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

ENGINE_COMPONENT(OnDisable_Event);

void OnDisable_Event::fields(engine::Fields& f) {
    f("On_Disable", On_Disable);
}

void OnDisable_Event::onDisable() {
    On_Disable.invoke();
}
