/*
 * Cycles a pickup through its own active state: a touch deactivates the object, onDisable
 * schedules Reopen by name, and the enabling that follows clears taken_ for the next touch.
 */
#include "Tovin_Characters/Free_Mode_.h"

#include "Tovin_Characters/Increase_Text.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(Free_Mode_);

namespace {
constexpr float kBackAfter = 10.0f;
} // namespace

void Free_Mode_::fields(engine::Fields& f) {
    f("Particle_Instantiate", Particle_Instantiate);
    f("Particle_Spawn_Point", Particle_Spawn_Point);
}

void Free_Mode_::ops(engine::Ops& o) {
    o("Reopen", &Free_Mode_::Reopen);
}

void Free_Mode_::onEnable() {
    taken_ = false;
}

void Free_Mode_::onDisable() {
    // Tied to the disabling and not to the touch, so switching the pickup off from elsewhere
    // schedules its return too.
    invoke("Reopen", kBackAfter);
}

void Free_Mode_::onTriggerEnter(engine::Collider& other) {
    if (taken_ || !other.object().compareTag("Player")) return;
    // Set before the object is deactivated, so another contact of the same touch cannot add a
    // second point.
    taken_ = true;
    object().setActive(false);
    if (Particle_Instantiate && Particle_Spawn_Point)
        Particle_Instantiate->instantiate(Particle_Spawn_Point->transform().position(),
                                          Particle_Spawn_Point->transform().rotation());
    ++Increase_Text::score;
}

void Free_Mode_::Reopen() {
    object().setActive(true);
}
