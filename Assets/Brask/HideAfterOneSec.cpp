/*
 * Each enable schedules a delayed call, by the name registered in ops, that deactivates the whole
 * object.
 */
#include "Brask/HideAfterOneSec.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

ENGINE_COMPONENT(HideAfterOneSec);

namespace {
constexpr float kShownFor = 1.2f;
}

void HideAfterOneSec::ops(engine::Ops& o) {
    o("ss", &HideAfterOneSec::ss);
}

void HideAfterOneSec::onEnable() {
    invoke("ss", kShownFor);
}

void HideAfterOneSec::ss() {
    object().setActive(false);
}
