/*
 * Both buttons take the same route: a click sound, then either the loading screen is switched on
 * and the scene name left in the static ReadyNextScene::NAME_Of_Scene, or, with no loading screen
 * set, the scene is loaded asynchronously at once.
 */
#include "QV_AllData/PlaceholderScreen.h"

#include "QV_AllData/QV_MangeMusic.h"
#include "QV_AllData/ReadyNextScene.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"

ENGINE_COMPONENT(PlaceholderScreen);

void PlaceholderScreen::fields(engine::Fields& f) {
    f("NextScene", NextScene);
    f("LoadingScreen", LoadingScreen);
}

void PlaceholderScreen::ops(engine::Ops& o) {
    o("Next", &PlaceholderScreen::Next);
    o("LoadScene", &PlaceholderScreen::LoadScene);
}

void PlaceholderScreen::Next() {
    LoadScene(NextScene);
}

void PlaceholderScreen::LoadScene(const std::string& name) {
    QV_MangeMusic::playClick();
    if (LoadingScreen) {
        LoadingScreen->setActive(true);
        ReadyNextScene::NAME_Of_Scene = name;
    } else {
        engine::SceneManager::loadSceneAsync(name);
    }
}
