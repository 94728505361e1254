/*
 * Passes this object's enabling and disabling on to another object, but only while the stored mode
 * is 1.
 */
#include "Brask/EnableDisable.h"

#include "QV_AllData/StoredKeys.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Settings.h"

ENGINE_COMPONENT(EnableDisable);

namespace {
// Read afresh on each call, so a changed mode counts from the next switch. A missing setting gives
// 0, which leaves Obj_ alone.
bool missionsMode() {
    return engine::Settings::getInt(StoredKeys::Mode, 0) == 1;
}
} // namespace

void EnableDisable::fields(engine::Fields& f) {
    f("Obj_", Obj_);
}

void EnableDisable::onEnable() {
    if (missionsMode()) engine::setActiveIfPresent(Obj_, true);
}

void EnableDisable::onDisable() {
    if (missionsMode()) engine::setActiveIfPresent(Obj_, false);
}
