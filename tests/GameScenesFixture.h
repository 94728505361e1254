#pragma once
#include "EngineFixture.h"

#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/ReadyNextScene.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Object.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/ui/UiEvents.h"

#include <filesystem>
#include <string>

// The game's real scenes over a fresh settings store in the test's data folder.
class GameScenesFixture : public EngineFixture {
protected:
    std::filesystem::path assetsDir() const override { return PARKOUR_ASSETS_DIR; }

    static void load(const std::string& scene) { engine::SceneManager::loadSceneNow(scene); }
    static std::string scene() { return engine::SceneManager::activeSceneName(); }
    // Presses a button as a touch would (down in one frame, up in the next).
    void press(const std::string& path) {
        ASSERT_EQ(engine::UiEvents::pressAsTouch(path), "") << path;
        frames(2);
    }
    // An object of the active scene or the kept ones, switched on or off.
    static engine::Object* at(const std::string& path) { return engine::Object::findPath(path); }
    static bool on(const std::string& path) {
        engine::Object* o = at(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->activeInHierarchy();
    }
};
