#include "QV_AllData/ReadyNextScene.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"

#include <algorithm>

ENGINE_COMPONENT(ReadyNextScene);

namespace {
constexpr float kReady = 0.9f; // progress at which a held load is ready to activate
}

void ReadyNextScene::fields(engine::Fields& f) {
    f("SLIDER", SLIDER);
}

void ReadyNextScene::start() {
    if (SLIDER) SLIDER->type = engine::ImageType::Filled; // the bar shows its fill amount
    startSequence(LoadAsync());
}

float ReadyNextScene::FillFor(float progress) {
    // Scales the held range to the whole bar: 0.45 gives half, 0.9 gives 1, and anything above 0.9
    // is clamped to 1.
    return std::clamp(progress / kReady, 0.0f, 1.0f);
}

engine::Sequence ReadyNextScene::LoadAsync() {
    if (NAME_Of_Scene->empty()) {
        engine::Log::error("ReadyNextScene on \"" + object().path() +
                           "\": no scene to load (NAME_Of_Scene is empty)");
        co_return;
    }
    asyncOpe = engine::SceneManager::loadSceneAsync(NAME_Of_Scene);
    asyncOpe->allowSceneActivation = false;
    while (!asyncOpe->isDone()) {
        if (asyncOpe->failed()) co_return; // the scene manager has logged why
        if (SLIDER) SLIDER->fillAmount = FillFor(asyncOpe->progress());
        if (asyncOpe->progress() >= kReady) asyncOpe->allowSceneActivation = true;
        co_await engine::NextFrame{};
    }
}
