/*
 * Filters trigger contacts down to the player's character, asks the derived gate's check for a
 * verdict and raises the two events in a fixed order, onTriggerEnterEvent first.
 */
#include "CheckGate.h"

#include "engine/core/Object.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/motor/CoreObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"

void CheckGate::start() {
    if (!Player) {
        Player = engine::Object::findObjectOfType<engine::CharacterMotor>();
        playerFound_ = true;
    }
    engine::Collider* c = getComponent<engine::Collider>();
    if (!c) c = object().addComponent<engine::BoxCollider>();
    // Covers a collider that was already on the object as well as the box added for want of one.
    c->setIsTrigger(true);
    triggerCollider = c;
}

void CheckGate::onTriggerEnter(engine::Collider& other) {
    // Comes before the comparison below, so that a swapped-in character's first entry already
    // counts.
    if (playerFound_ && (!Player || !Player->isActiveAndEnabled()))
        Player = engine::Object::findObjectOfType<engine::CharacterMotor>();
    if (!Player || &other.object() != &Player->object()) return;
    if (!check(*Player)) return;
    onTriggerEnterEvent.invoke(engine::OpArg(engine::Ref<engine::Object>(&other.object())));
    engine::Object* core = &other.object();
    if (engine::Transform* t = engine::CoreObject::find(other))
        core = &t->object();
    else
        core = core->root();
    onCoreObject.invoke(engine::OpArg(engine::Ref<engine::Object>(core)));
}
