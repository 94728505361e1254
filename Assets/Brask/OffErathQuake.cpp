/*
 * Schedules Ad from start, which disables the earthquake effect found on the Cam_ object. Only
 * that component is switched off; the object stays active.
 */
#include "Brask/OffErathQuake.h"

#include "engine/camera/EarthquakeEffect.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

ENGINE_COMPONENT(OffErathQuake);

namespace {
constexpr float kShakeFor = 2.0f;
}

void OffErathQuake::fields(engine::Fields& f) {
    f("Cam_", Cam_);
}

void OffErathQuake::ops(engine::Ops& o) {
    o("Ad", &OffErathQuake::Ad);
}

void OffErathQuake::start() {
    invoke("Ad", kShakeFor);
}

void OffErathQuake::Ad() {
    // An empty Cam_ ends the call silently, while an object without the effect logs a warning.
    if (!Cam_) return;
    if (auto* quake = Cam_->getComponent<engine::EarthquakeEffect>())
        quake->setEnabled(false);
    else
        engine::Log::warning("OffErathQuake on \"" + object().path() + "\": \"" + Cam_->path() +
                             "\" has no earthquake effect");
}
