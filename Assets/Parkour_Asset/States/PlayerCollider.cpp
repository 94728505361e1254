/*
 * Switches the colliders and rigid bodies of the listed targets together, ignoring which component
 * set the reaction off.
 */
#include "Parkour_Asset/States/PlayerCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

ENGINE_COMPONENT(PlayerCollider);

void PlayerCollider::fields(engine::Fields& f) {
    f("targetObjects", targetObjects);
    f("enable", enable);
}

bool PlayerCollider::_TryReact(engine::Component& /*reactor*/) {
    // An empty list counts as failure, not as nothing to do.
    if (targetObjects.empty()) return false;
    bool all = true;
    for (const engine::Ref<engine::Object>& target : targetObjects) {
        if (!target) {
            // A missing target spoils the result but does not stop the loop, so the remaining
            // targets are still switched.
            all = false;
            continue;
        }
        for (engine::Collider* c : target->getComponentsInChildren<engine::Collider>(true))
            c->setEnabled(enable);
        // Only a body on the target itself counts; one on a child is left alone.
        if (engine::Rigidbody* body = target->getComponent<engine::Rigidbody>())
            body->setIsKinematic(!enable);
        else
            all = false;
    }
    return all;
}

std::type_index PlayerCollider::ReactionType() const {
    return typeid(engine::Collider);
}
