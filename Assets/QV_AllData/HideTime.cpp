/*
 * Each time the object is enabled, a sequence waits out the delay and then deactivates it, so
 * enabling it again starts a fresh wait.
 */
#include "QV_AllData/HideTime.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

ENGINE_COMPONENT(HideTime);

void HideTime::fields(engine::Fields& f) {
    f("time", time);
}

void HideTime::onEnable() {
    startSequence(Hide());
}

engine::Sequence HideTime::Hide() {
    co_await engine::WaitForSeconds{time};
    object().setActive(false);
}
