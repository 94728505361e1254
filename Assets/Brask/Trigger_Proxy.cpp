/*
 * Turns trigger callbacks into bound events for objects whose tag equals TagName; other objects
 * are ignored.
 */
#include "Brask/Trigger_Proxy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(Trigger_Proxy);

void Trigger_Proxy::fields(engine::Fields& f) {
    f("TagName", TagName);
    f("isTriggerStay", isTriggerStay);
    f("OnTrigger_Enter", OnTrigger_Enter);
    f("OnTrigger_Exit", OnTrigger_Exit);
    f("On_TriggerStay", On_TriggerStay);
}

void Trigger_Proxy::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag == TagName) OnTrigger_Enter.invoke();
}

void Trigger_Proxy::onTriggerExit(engine::Collider& other) {
    if (other.object().tag == TagName) OnTrigger_Exit.invoke();
}

void Trigger_Proxy::onTriggerStay(engine::Collider& other) {
    // Stay is reported repeatedly while the object remains inside, so this event can fire many
    // times per visit. Clearing isTriggerStay silences it and leaves enter and exit working.
    if (isTriggerStay && other.object().tag == TagName) On_TriggerStay.invoke();
}
