/*
 * Answers a component's transform and type-name queries through its object and the registry, and
 * passes changes of its enabled flag on to the world.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const {
    return object_->transform();
}

const std::string& Component::typeName() const {
    return ComponentRegistry::nameOf(*this);
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Otherwise only the flag changes, and the world hears nothing.
    if (!object_ || !object_->scene() || !object_->scene()->live() || !object_->activeInHierarchy()) return;
    if (enabled)
        World::get().enableComponent(*this);
    else
        World::get().disableComponent(*this);
}

} // namespace engine
