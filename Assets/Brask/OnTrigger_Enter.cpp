/*
 * Filters trigger entries by tag, logs the entering object's name, then invokes the bound event.
 */
#include "Brask/OnTrigger_Enter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(OnTrigger_Enter);

void OnTrigger_Enter::fields(engine::Fields& f) {
    f("HitTag", HitTag);
    // The member needs another name because C++ does not let it share one with the callback
    // method.
    f("onTriggerEnter", onTriggerEnterEvent);
}

void OnTrigger_Enter::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag != HitTag) return;
    engine::Log::info(other.object().name);
    onTriggerEnterEvent.invoke();
}
