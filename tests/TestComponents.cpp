/*
 * Hands the four test components to ENGINE_COMPONENT and has SceneHopper load its target on start.
 */
#include "TestComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"

ENGINE_COMPONENT(Recorder);
ENGINE_COMPONENT(Holder);
ENGINE_COMPONENT(KeptService);
ENGINE_COMPONENT(SceneHopper);

void SceneHopper::start() {
    engine::SceneManager::loadScene(target);
}
