/*
 * Copies the light amount once, so later changes to it do not reach the light. An object without a
 * light is left alone.
 */
#include "Tovin_Characters/LightSettings.h"

#include "Tovin_Characters/GameManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Light.h"

ENGINE_COMPONENT(LightSettings);

void LightSettings::start() {
    auto* light = getComponent<engine::Light>();
    if (!light) return;
    // GameManager sets Instance in awake, which comes before start.
    if (!GameManager::Instance) {
        engine::Log::warning("LightSettings: no race manager in the scene; the light keeps its intensity");
        return;
    }
    light->intensity = GameManager::Instance->GetLightAmount();
}
