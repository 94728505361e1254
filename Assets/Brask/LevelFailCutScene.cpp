/*
 * Finds the object tagged MainCamera and disables only its camera component; nothing happens if
 * either is missing.
 */
#include "Brask/LevelFailCutScene.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

ENGINE_COMPONENT(LevelFailCutScene);

void LevelFailCutScene::onEnable() {
    if (engine::Object* main = engine::Object::findWithTag("MainCamera"))
        if (auto* camera = main->getComponent<engine::Camera>()) camera->setEnabled(false);
}
