/*
 * Reacts to an object tagged "Player" entering the trigger: switches the sound object on, then
 * shatters the Breakable on the same object. Without a Breakable the sound still plays its part
 * and a warning is logged.
 */
#include "Brask/BrokeGlass.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/fx/Breakable.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(BrokeGlass);

void BrokeGlass::fields(engine::Fields& f) {
    f("SoundBroke", SoundBroke);
}

void BrokeGlass::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag != "Player") return;
    engine::setActiveIfPresent(SoundBroke, true);
    // The runner's position is passed on as the point of the break.
    if (auto* glass = getComponent<engine::Breakable>())
        glass->demolish(other.object().transform().position());
    else
        engine::Log::warning("BrokeGlass on \"" + object().path() + "\": no Breakable to shatter");
}
