/*
 * Keeps the stored onamb flag in step with the panel and calls the menu's hideambulance only when
 * that flag changes. Enabling turns 0 into 1 and disabling turns 1 into 0, unless a scene unload
 * was reported first.
 */
#include "Brask/HideAmbulance.h"

#include "QV_AllData/QV_GameMenu.h"
#include "QV_AllData/StoredKeys.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"

ENGINE_COMPONENT(HideAmbulance);

using engine::Settings;

void HideAmbulance::onEnable() {
    // Enabling can happen many times, so listening_ limits the handler to one subscription until
    // onDestroy removes it.
    if (!listening_) {
        engine::SceneManager::sceneUnloaded().add(this, &HideAmbulance::sceneUnloaded);
        listening_ = true;
    }
    if (Settings::getInt(StoredKeys::onamb, 0) == 0) {
        Settings::setInt(StoredKeys::onamb, 1);
        if (QV_GameMenu::instance) QV_GameMenu::instance->hideambulance();
    }
}

void HideAmbulance::onDisable() {
    if (isSceneUnloading) return;
    if (Settings::getInt(StoredKeys::onamb, 0) == 1) {
        Settings::setInt(StoredKeys::onamb, 0);
        if (QV_GameMenu::instance) QV_GameMenu::instance->hideambulance();
    }
}

void HideAmbulance::onDestroy() {
    if (listening_) engine::SceneManager::sceneUnloaded().remove(this, &HideAmbulance::sceneUnloaded);
    listening_ = false;
}

void HideAmbulance::sceneUnloaded(const std::string&) {
    isSceneUnloading = true;
}
