/*
 * Takes a motor zone and its mesh collider out of play, then brings both back through a delayed
 * call made by the name that ops registers.
 */
#include "Brask/EnableZone.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/motor/MotorZone.h"
#include "engine/physics/MeshCollider.h"

ENGINE_COMPONENT(EnableZone);

void EnableZone::fields(engine::Fields& f) {
    f("mESH_", mESH_);
    f("zonee", zonee);
    f("_T", _T);
}

void EnableZone::ops(engine::Ops& o) {
    o("ActivateZone", &EnableZone::ActivateZone);
    o("ss", &EnableZone::ss);
}

void EnableZone::awake() {
    // A zone set in the scene wins; the lookup only fills an empty reference.
    if (!zonee) zonee = getComponent<engine::MotorZone>();
}

void EnableZone::ActivateZone() {
    if (mESH_) mESH_->setEnabled(false);
    invoke("ss", _T);
    if (zonee) zonee->setEnabled(false);
}

void EnableZone::ss() {
    if (mESH_) mESH_->setEnabled(true);
    if (zonee) {
        zonee->setEnabled(true);
        zonee->KelsaExit();
    }
}
