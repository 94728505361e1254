/*
 * Switches a traffic object on and off from trigger callbacks, for objects tagged Player.
 */
#include "Brask/OfroadCube.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(OfroadCube);

void OfroadCube::fields(engine::Fields& f) {
    f("Traffic_", Traffic_);
}

void OfroadCube::onTriggerStay(engine::Collider& other) {
    // Stay is reported repeatedly, so activeSelf limits setActive to the calls where the traffic
    // is off.
    if (other.object().tag == "Player" && Traffic_ && !Traffic_->activeSelf()) Traffic_->setActive(true);
}

void OfroadCube::onTriggerExit(engine::Collider& other) {
    if (other.object().tag == "Player") engine::setActiveIfPresent(Traffic_, false);
}
