/*
 * Swaps the surface material of the collider on its own object when the registered operation is
 * called. The collider is cached in start, so the operation is meant to run after that.
 */
#include "Brask/MaterialChanger_.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(MaterialChanger_);

void MaterialChanger_::fields(engine::Fields& f) {
    f("climbableMaterial", climbableMaterial);
}

void MaterialChanger_::ops(engine::Ops& o) {
    o("OnCollisionEnterss", &MaterialChanger_::OnCollisionEnterss);
}

void MaterialChanger_::start() {
    col = getComponent<engine::Collider>();
    engine::Log::info("Script initialized!");
}

void MaterialChanger_::OnCollisionEnterss() {
    engine::Log::info("Marlo Player detected!");
    // An unassigned material has friction -1. A friction of 0 counts as assigned, so a
    // frictionless surface can be used.
    if (!hasClimbableMaterial()) {
        engine::Log::warning("Climbable material not assigned!");
        return;
    }
    if (!col) {
        engine::Log::warning("MaterialChanger_ on \"" + object().path() + "\": no collider to change");
        return;
    }
    col->setMaterial(climbableMaterial);
    engine::Log::info("Changed to Climbable!");
}
