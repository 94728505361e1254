/*
 * Passes a player's entry into and exit from this trigger on to the linked dog as start and stop
 * calls.
 */
#include "Tovin_Characters/ActiveDog.h"

#include "Tovin_Characters/DogBehavior.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(ActiveDog);

void ActiveDog::fields(engine::Fields& f) {
    f("Dog", Dog);
}

void ActiveDog::onTriggerEnter(engine::Collider& other) {
    // A dog already marked for destruction can still be referenced, so that is checked separately.
    if (other.object().tag == "Player" && Dog && !Dog->object().destroyPending()) Dog->StartChasing();
}

void ActiveDog::onTriggerExit(engine::Collider& other) {
    if (other.object().tag == "Player" && Dog && !Dog->object().destroyPending()) Dog->StopChasing();
}
