/*
 * Switches the referenced object on whenever this component is enabled; nothing here switches it
 * off again.
 */
#include "Brask/Ena_.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

ENGINE_COMPONENT(Ena_);

void Ena_::fields(engine::Fields& f) {
    f("Objl", Objl);
}

void Ena_::onEnable() {
    engine::setActiveIfPresent(Objl, true);
}
