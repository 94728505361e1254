/*
 * Gives a test the engine with its own data folder, open settings and static game state at known
 * values, plus helpers that load scenes, press buttons and find objects by path. SetUp and
 * TearDown wrap those of EngineFixture, and a derived fixture has to call them in turn.
 */
#pragma once
#include "EngineFixture.h"

#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/ReadyNextScene.h"
#include "engine/analytics/App.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Object.h"
#include "engine/core/Settings.h"
#include "engine/ui/UiEvents.h"

#include <filesystem>
#include <string>

// The game's real scenes over a fresh settings store in a temporary folder.
class SubsystemOneFixture : public EngineFixture {
protected:
    std::filesystem::path dataDir;

    void SetUp() override {
        EngineFixture::SetUp();
        engine::SceneManager::setAssetsDir(PARKOUR_ASSETS_DIR);
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The folder is named by suite and test, so two tests don't share one. It is emptied here
        // rather than in TearDown, which leaves the files for a look after a failure.
        dataDir = std::filesystem::path(testing::TempDir()) / "subsystem-one" /
                  (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Settings::setDataDir(dataDir);
        engine::Settings::open(dataDir / "settings.db");
        engine::analytics::App::configure(dataDir);
        engine::AudioDevice::resetPlayCounts();
        engine::Time::setTimeScale(1.0f);
        // Static fields outlive a test in the same process, so they are set back by hand.
        ReadyNextScene::NAME_Of_Scene.clear();
        QV_HiddenData::instance.CurrentMission = 1;
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Settings::close();
        engine::Settings::setDataDir({});
        engine::analytics::App::configure({});
    }

    static void load(const std::string& scene) { engine::SceneManager::loadSceneNow(scene); }
    static std::string scene() { return engine::SceneManager::activeSceneName(); }
    // Presses a button as a touch would (down in one frame, up in the next).
    void press(const std::string& path) {
        // An empty string means the press went through; otherwise the text tells why not. A
        // failure leaves this helper, but the calling test goes on.
        ASSERT_EQ(engine::UiEvents::pressAsTouch(path), "") << path;
        frames(2);
    }
    // An object of the active scene or the kept ones, switched on or off.
    static engine::Object* at(const std::string& path) {
        // "Canvas/Back" finds the root Canvas and then its child Back; without a slash the root
        // itself is returned. The first root with that name decides, even if the child is missing
        // there.
        const size_t slash = path.find('/');
        for (engine::Object* r : engine::Object::roots())
            if (r->name == path.substr(0, slash))
                return slash == std::string::npos ? r : r->findChild(path.substr(slash + 1));
        return nullptr;
    }
    // A missing object is a failure as well as false, so a mistyped path can't satisfy an
    // EXPECT_FALSE.
    static bool on(const std::string& path) {
        engine::Object* o = at(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->activeInHierarchy();
    }
};
