/*
 * Registers CoreObject as a component and climbs from a collider's object through its parents to
 * the nearest one.
 */
#include "engine/motor/CoreObject.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace engine {

ENGINE_COMPONENT(CoreObject);

Transform* CoreObject::find(const Collider& collider) {
    const CoreObject* core = collider.object().getComponentInParent<CoreObject>();
    return core ? &core->transform() : nullptr;
}

} // namespace engine
