/*
 * When the named car enters the trigger, hides the first part, shows the second, and switches off
 * both this object and the extra camera object.
 */
#include "Brask/CutScene_Level5.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(CutScene_Level5);

void CutScene_Level5::fields(engine::Fields& f) {
    f("stPart_", stPart_);
    f("SecondPart_", SecondPart_);
    f("CameraOff_", CameraOff_);
}

void CutScene_Level5::onTriggerEnter(engine::Collider& other) {
    if (other.object().name != "Car_1_LOD1") return;
    engine::setActiveIfPresent(stPart_, false);
    engine::setActiveIfPresent(SecondPart_, true);
    // Switching itself off keeps the trigger from firing again while the object stays inactive.
    object().setActive(false);
    engine::setActiveIfPresent(CameraOff_, false);
}
