/*
 * Filters trigger exits by tag, logs the leaving object's name, then invokes the bound event.
 */
#include "Brask/OnTrigger_Exit.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(OnTrigger_Exit);

void OnTrigger_Exit::fields(engine::Fields& f) {
    f("HitTag", HitTag);
    f("onTriggerExit", onTriggerExitEvent);
}

void OnTrigger_Exit::onTriggerExit(engine::Collider& other) {
    // The whole tag must match, including case: "player" does not pass the default "Player".
    if (other.object().tag != HitTag) return;
    engine::Log::info(other.object().name);
    onTriggerExitEvent.invoke();
}
