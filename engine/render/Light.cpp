/*
 * Lists a light's settings for scene files and keeps the light in the engine's LiveSet between
 * onEnable and onDisable, so allLights hands out that list without searching the scene.
 */
#include "engine/render/Light.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/render/LiveSet.h"

namespace engine {

ENGINE_COMPONENT(Light);

void Light::fields(Fields& f) {
    f("lightType", type); // "type" names the component in scene files
    f("color", color);
    f("intensity", intensity);
    f("range", range);
    f("shadows", shadows);
}

void Light::onEnable() {
    LiveSet<Light>::add(this);
}

void Light::onDisable() {
    LiveSet<Light>::remove(this);
}

const std::vector<Light*>& Light::allLights() {
    return LiveSet<Light>::items();
}

} // namespace engine
