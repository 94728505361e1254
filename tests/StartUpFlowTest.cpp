#include "GameScenesFixture.h"

#include "AdPkg/AdsManager.h"
#include "QV_AllData/QV_MangeMusic.h"
#include "QV_AllData/QV_MissionSelectionData.h"
#include "QV_AllData/QV_SplashManger.h"
#include "QV_AllData/StoredKeys.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <climits>
#include <fstream>
#include <optional>
#include <sstream>

using engine::Settings;

// ---------------------------------------------------------------- splash

class SplashTest : public GameScenesFixture {};

// Walks the launch counter through its cases: a missing counter becomes 1, 9 becomes 10, and
// INT_MAX stays where it is instead of overflowing. The four flags start at 1 so that their reset
// to 0 is visible.
TEST_F(SplashTest, EachLaunchCountsAndResetsTheLaunchFlags) {
    struct Case {
        const char* what;
        std::optional<int> goBefore;
        int goAfter;
        // On the first launch the key must stay absent, which is not the same as holding 0, so the
        // test asks hasKey before it reads a value.
        std::optional<int> oneTimeAfter; // nullopt: not written
    };
    const Case cases[] = {
        {"first launch", std::nullopt, 1, std::nullopt},
        {"second launch", 1, 2, 1},
        {"tenth launch", 9, 10, 1},
        {"counter at its top", INT_MAX, INT_MAX, 1},
    };
    for (const Case& c : cases) {
        Settings::deleteAll();
        if (c.goBefore) Settings::setInt(StoredKeys::go, *c.goBefore);
        for (const char* flag :
             {StoredKeys::onamb, StoredKeys::appop, StoredKeys::remv, StoredKeys::freespin})
            Settings::setInt(flag, 1);
        load("QV_SplashScene");
        frames(1);
        EXPECT_EQ(Settings::getInt(StoredKeys::go), c.goAfter) << c.what;
        EXPECT_EQ(Settings::hasKey(StoredKeys::oneTime), c.oneTimeAfter.has_value()) << c.what;
        if (c.oneTimeAfter) {
            EXPECT_EQ(Settings::getInt(StoredKeys::oneTime), *c.oneTimeAfter) << c.what;
        }
        // The default of -1 tells a flag that was written as 0 from one that was merely deleted.
        for (const char* flag :
             {StoredKeys::onamb, StoredKeys::appop, StoredKeys::remv, StoredKeys::freespin})
            EXPECT_EQ(Settings::getInt(flag, -1), 0) << c.what << ": " << flag;
        startEngine(); // the next launch
    }
}

TEST_F(SplashTest, IntroThenTheMenuWithinTheSetDelay) {
    // No app-open ad fills: the intro's times are its own (a shown ad would hold the game behind it).
    std::ofstream(dataDir / "ads-network.json") << R"({"appOpen": {"fill": false}})";
    engine::ads::AdNetwork::configure(dataDir);
    load("QV_SplashScene");
    auto* splash = engine::Object::findObjectOfType<QV_SplashManger>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GameMainMenu, Scenes::QV_GameMenu);
    EXPECT_LE(splash->Timer, 10.0f);
    // The menu is another screen's scene: land on the character selection instead.
    splash->GameMainMenu = Scenes::QV_SelectPlayers;
    // The splash holds the ads service, kept across the loads that follow.
    ASSERT_TRUE(AdsManager::instance);

    struct Step {
        double at;
        bool sound, character, loading;
    };
    const Step steps[] = {
        {5.1, false, true, false},
        {5.3, true, true, false},
        {7.1, true, true, false},
        {7.3, true, false, true},
    };
    double t = 0;
    for (const Step& s : steps) {
        runFor(s.at - t);
        t = s.at;
        EXPECT_EQ(on("IntroCharacterSound"), s.sound) << s.at;
        EXPECT_EQ(on("Canvas/IntroCharacter"), s.character) << s.at;
        EXPECT_EQ(on("Canvas/Loading"), s.loading) << s.at;
    }
    runFor(splash->Timer - t - 0.1);
    EXPECT_EQ(scene(), "QV_SplashScene");
    runFor(0.2);
    EXPECT_EQ(scene(), "QV_SelectPlayers");
    ASSERT_TRUE(QV_MangeMusic::instance); // kept across the load
    EXPECT_TRUE(on("MusicPlayer/GameMenuMusic"));
}

// ---------------------------------------------------------------- loading screen

class LoadingScreenTest : public GameScenesFixture {};

// The bar counts 0.9 as full, so a progress of 0.3 gives 0.3 / 0.9 = 1/3 and 0.45 gives one half.
// Values outside 0 to 0.9 are clamped: -0.1 gives an empty bar and 1.0 a full one.
TEST_F(LoadingScreenTest, BarShowsProgressOverTheHeldPart) {
    const std::pair<float, float> cases[] = {{-0.1f, 0.0f}, {0.0f, 0.0f}, {0.3f, 1.0f / 3.0f},
                                             {0.45f, 0.5f}, {0.9f, 1.0f}, {1.0f, 1.0f}};
    for (const auto& [progress, fill] : cases)
        EXPECT_FLOAT_EQ(ReadyNextScene::FillFor(progress), fill) << progress;
}

// A scene name that is empty or can't be loaded must end in a log message, with the current scene
// and the loading object still in place.
TEST_F(LoadingScreenTest, BadHandOverIsReportedAndLeavesTheSceneInPlace) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "NAME_Of_Scene is empty"},
        {"NoSuchScene", "\"NoSuchScene\" couldn't be loaded"},
    };
    for (const auto& [name, message] : cases) {
        load("QV_PlayGame");
        frames(1);
        at("Canvas/Loading")->setActive(true);
        // The name is set after the screen is switched on but before a frame runs. A screen that
        // read it on being switched on would still see the previous value, so the second case
        // would report the wrong message.
        ReadyNextScene::NAME_Of_Scene = name;
        frames(5);
        EXPECT_TRUE(engine::Log::contains(message)) << name;
        EXPECT_EQ(scene(), "QV_PlayGame");
        EXPECT_TRUE(on("Canvas/Loading"));
    }
}

// Every loading picture of the game's scenes shows its wheel turning, a turn in 1.2 s of real time, so
// also while the game is held at time scale 0.
TEST_F(LoadingScreenTest, EveryLoadingWheelTurnsAlsoWhilePaused) {
    for (const std::string& name : engine::SceneManager::buildList()) {
        SCOPED_TRACE(name);
        load(name);
        frames(1);
        std::vector<engine::Image*> wheels;
        for (engine::Image* image : engine::Object::findObjectsOfType<engine::Image>(true))
            if (image->object().name == "Spinner") wheels.push_back(image);
        for (engine::Image* wheel : wheels) {
            const std::string path = wheel->object().path();
            EXPECT_EQ(wheel->sprite, "loading-wheel") << path;
            wheel->object().parent()->setActive(true);
        }
        engine::Time::setTimeScale(0.0f);
        frames(1);
        std::vector<float> before;
        for (engine::Image* wheel : wheels)
            before.push_back(wheel->transform().localEulerAngles().z);
        runFor(0.3);
        for (size_t i = 0; i < wheels.size(); ++i) {
            const float turned =
                std::remainder(before[i] - wheels[i]->transform().localEulerAngles().z, 360.0f);
            EXPECT_NEAR(turned, 90.0f, 5.0f) << wheels[i]->object().path() << " turns clockwise";
        }
        engine::Time::setTimeScale(1.0f);
    }
}

// ---------------------------------------------------------------- mode and level selection

class SelectionScreensTest : public GameScenesFixture {
protected:
    static constexpr const char* kGrid = "Canvas/LevelSelection/Levels/";
    static constexpr const char* kRunnerGrid = "Canvas/LevelSelectionRunner/Levels/";

    // Tells whether a level button can be pressed. The lock overlay is the button's second child
    // and must show exactly when the button is not interactable; a mismatch is recorded as a
    // failure, but the interactable state is still returned.
    static bool open(const std::string& button) {
        auto* b = at(button)->getComponent<engine::Button>();
        const bool lockShown = at(button)->child(1)->activeSelf();
        EXPECT_NE(b->interactable, lockShown) << button << ": lock overlay and interactable disagree";
        return b->interactable;
    }
};

// The stored number is the highest open level: none stored opens level 1, 3 opens levels 1 to 3,
// and 50 opens the six buttons there are. Each grid is checked with its own key, and the other
// grid's key stays unset.
TEST_F(SelectionScreensTest, GridsOpenUpToTheStoredProgress) {
    struct Case {
        std::optional<int> stored; // nullopt: fresh install
        int open;
    };
    const Case cases[] = {{std::nullopt, 1}, {3, 3}, {50, 6}};
    for (const auto& [grid, key] :
         {std::pair{kGrid, StoredKeys::Level}, std::pair{kRunnerGrid, StoredKeys::LevelRunner}})
        for (const Case& c : cases) {
            // Without this the key from the previous row, or from the other grid, would still be
            // stored when the fresh-install row runs.
            Settings::deleteAll();
            if (c.stored) Settings::setInt(key, *c.stored);
            load("QV_MissionSelectionData");
            frames(1);
            for (int level = 1; level <= 6; ++level)
                EXPECT_EQ(open(grid + std::to_string(level)), level <= c.open)
                    << grid << level << " with " << key << " = " << c.stored.value_or(-1);
            // The screen must start on the mode choice, with both level grids hidden and no lock
            // shown on modes 3 and 4.
            EXPECT_TRUE(on("Canvas/ModeSelection"));
            EXPECT_FALSE(on("Canvas/LevelSelection"));
            EXPECT_FALSE(on("Canvas/LevelSelectionRunner"));
            EXPECT_FALSE(on("Canvas/ModeSelection/Mode3/Locked"));
            EXPECT_FALSE(on("Canvas/ModeSelection/Mode4/Locked"));
            EXPECT_FALSE(on("Canvas/Loading"));
        }
    std::ifstream analytics(dataDir / "analytics.jsonl");
    std::stringstream lines;
    lines << analytics.rdbuf();
    // The quotes are part of the search, so a longer name that merely contains LevelSelection
    // doesn't match.
    EXPECT_NE(lines.str().find("\"LevelSelection\""), std::string::npos);
}

// Buttons are sorted by number, not by text, which would put 10 before 2. The mission then comes
// from the place in that order, counted from 0, and not from the name: the button named 10 is
// third and selects mission 2.
TEST_F(SelectionScreensTest, LevelButtonsAreOrderedByTheNumberInTheirName) {
    Settings::setInt(StoredKeys::Level, 50);
    load("QV_MissionSelectionData");
    // Before the screen starts: the grid holds buttons named 10, 2 and 1 (in that order), and one
    // button whose name is no number.
    at(std::string(kGrid) + "1")->name = "10";
    // This works only after the old button 1 has become 10. Done the other way round, two buttons
    // would share the path ending in 1.
    at(std::string(kGrid) + "3")->name = "1";
    at(std::string(kGrid) + "4")->name = "four";
    // Buttons 5 and 6 are switched off and must be left out of the list. With the one named "four"
    // skipped as well, three remain.
    at(std::string(kGrid) + "5")->setActive(false);
    at(std::string(kGrid) + "6")->setActive(false);
    frames(1);
    EXPECT_TRUE(engine::Log::contains(
        "level button \"Canvas/LevelSelection/Levels/four\" is not named by its level number"));
    auto* screen = QV_MissionSelectionData::instance.get();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->LevelsBtn.size(), 3u);
    const char* order[] = {"1", "2", "10"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(screen->LevelsBtn[i]->object().name, order[i]);

    press("Canvas/ModeSelection/Mode1");
    press(std::string(kGrid) + "10");
    EXPECT_EQ(QV_HiddenData::instance.CurrentMission, 2);
}

// Presses a way out of the screen and checks that the load comes about five seconds later: still
// the old scene at 4.9, the new one at 5.2. Level buttons give missions counted from 0, so button
// 3 expects mission 2.
TEST_F(SelectionScreensTest, EachModeTakesItsRoadFiveSecondsLater) {
    struct Case {
        const char* what;
        const char* mode;
        const char* level; // nullptr: the mode button alone
        bool mode4Unlocked;
        std::optional<int> modeChangedMeanwhile; // written to "Mode" before the delayed load runs
        const char* scene;
        int mission; // CurrentMission afterwards (7 = untouched)
        // Two values that can differ. Settings holds "Mode", which picks the scene when the load
        // runs, while ModeID() is read from QV_HiddenData. In the row that writes 3 meanwhile, the
        // runner scene is loaded although ModeID() stays 1.
        int storedMode, storedPlayMode;
    };
    const Case cases[] = {
        {"missions, button 3", "Mode1", "LevelSelection/Levels/3", false, {}, "QV_PlayGame", 2, 1, 1},
        {"runner levels, button 1",
         "Mode3",
         "LevelSelectionRunner/Levels/1",
         false,
         {},
         "Zerido Vororid Scene",
         0,
         3,
         3},
        {"open world", "Mode2", nullptr, false, {}, "Tovin_Parkour", 7, 2, 2},
        {"missions from 0", "Mode4", nullptr, true, {}, "QV_PlayGame", 0, 4, 4},
        {"missions from 0, locked", "Mode4", nullptr, false, {}, "QV_MissionSelectionData", 7, 0, 4},
        {"Mode read when the load runs", "Mode1", "LevelSelection/Levels/2", false, 3, "Zerido Vororid Scene",
         1, 3, 1},
        {"back", nullptr, nullptr, false, {}, "QV_SelectBirds", 7, 0, 1},
    };
    for (const Case& c : cases) {
        Settings::deleteAll();
        Settings::setInt(StoredKeys::Level, 6);
        Settings::setInt(StoredKeys::LevelRunner, 6);
        if (c.mode4Unlocked) Settings::setInt(StoredKeys::UnlockMode4, 2);
        // The instance is static, so the value would carry over from the row before. No row
        // selects mission 7, so a 7 at the end proves that nothing wrote it.
        QV_HiddenData::instance.CurrentMission = 7;
        load("QV_MissionSelectionData");
        frames(1);
        press(c.mode ? std::string("Canvas/ModeSelection/") + c.mode : "Canvas/Back");
        if (c.level) press(std::string("Canvas/") + c.level);
        // The locked mode 4 is the one row that names the selection screen itself as its target:
        // no loading object may appear, and the mode choice must still be showing at the end.
        const bool leaves = std::string(c.scene) != "QV_MissionSelectionData";
        EXPECT_EQ(on("Canvas/Loading"), leaves) << c.what;
        if (c.modeChangedMeanwhile) Settings::setInt(StoredKeys::Mode, *c.modeChangedMeanwhile);
        runFor(4.9);
        EXPECT_EQ(scene(), "QV_MissionSelectionData") << c.what;
        runFor(0.3);
        EXPECT_EQ(scene(), c.scene) << c.what;
        EXPECT_EQ(QV_HiddenData::instance.CurrentMission, c.mission) << c.what;
        EXPECT_EQ(Settings::getInt(StoredKeys::Mode), c.storedMode) << c.what;
        EXPECT_EQ(QV_HiddenData::instance.ModeID(), c.storedPlayMode) << c.what;
        if (!leaves) {
            EXPECT_TRUE(on("Canvas/ModeSelection")) << c.what;
        }
    }
}

// An unlock is stored as the value 2 and works at once: mode 4 can be pressed without loading the
// screen again. The call with 5 must leave the results for modes 3 and 4 as they are.
TEST_F(SelectionScreensTest, UnlockModeStoresTheUnlock) {
    load("QV_MissionSelectionData");
    frames(1);
    auto* screen = QV_MissionSelectionData::instance.get();
    ASSERT_NE(screen, nullptr);
    // The overlay is off when the screen starts, even with fresh settings, so it is switched on by
    // hand to give unlockMode something to hide.
    at("Canvas/ModeSelection/Mode4/Locked")->setActive(true);
    screen->unlockMode(4);
    screen->unlockMode(3);
    screen->unlockMode(5);
    EXPECT_EQ(Settings::getInt(StoredKeys::UnlockMode4), 2);
    EXPECT_EQ(Settings::getInt(StoredKeys::UnlockMode3), 2);
    EXPECT_FALSE(on("Canvas/ModeSelection/Mode4/Locked"));
    press("Canvas/ModeSelection/Mode4");
    EXPECT_EQ(QV_HiddenData::instance.CurrentMission, 0);
    EXPECT_EQ(Settings::getInt(StoredKeys::Mode), 4);
}

// ---------------------------------------------------------------- the road through the screens

class MenuRoadTest : public GameScenesFixture {};

TEST_F(MenuRoadTest, SelectionScreensToTheMissionAndAReloadThroughTheLoadingScreen) {
    load("QV_SelectPlayers");
    frames(1);
    press("Canvas/Selection/Play");
    // Slightly more than the five-second delay of the screen change, so the next scene is in place
    // when it is checked.
    runFor(5.2);
    ASSERT_EQ(scene(), "QV_SelectBirds");
    press("Canvas/Selection/Play");
    runFor(5.2);
    ASSERT_EQ(scene(), "QV_MissionSelectionData");
    press("Canvas/ModeSelection/Mode1");
    press("Canvas/LevelSelection/Levels/1");
    runFor(5.2);
    ASSERT_EQ(scene(), "QV_PlayGame");
    EXPECT_EQ(at("Canvas/Mission/Level/Label")->getComponent<engine::Text>()->text, "LEVEL 1");

    // Restart: the loading screen fills its bar and lets the scene in once it is ready.
    QV_HiddenData::instance.CurrentMission = 4;
    // Taken before the restart, because the path would lead to the new scene's bar once that is
    // loaded.
    const engine::Ref<engine::Image> bar = at("Canvas/Loading/Bar/Fill")->getComponent<engine::Image>();
    std::vector<float> fills;
    int loads = 0;
    // The load happens inside a frame, where the loop below can't look. This handler takes a last
    // sample of the old bar as its scene goes away.
    engine::SceneManager::sceneUnloaded().add(this,
                                              [&](const std::string&) { fills.push_back(bar->fillAmount); });
    // The scene has the same name before and after a restart, so the name can't show that a reload
    // took place; counting load events can.
    engine::SceneManager::sceneLoaded().add(this, [&loads](const std::string& name) {
        if (name == "QV_PlayGame") ++loads;
    });
    press("Canvas/Mission/PauseButton");
    press("Canvas/Mission/PauseMenu/Box/Restart");
    EXPECT_EQ(ReadyNextScene::NAME_Of_Scene, "QV_PlayGame");
    // Ten frames at most, so a load that never comes fails the check on loads instead of hanging
    // the test.
    for (int i = 0; i < 10 && loads == 0; ++i) {
        if (bar) fills.push_back(bar->fillAmount);
        frames(1);
    }
    // Both handlers refer to locals of this test, so they are removed before the first ASSERT that
    // could return early and leave them registered.
    engine::SceneManager::sceneUnloaded().remove(this);
    engine::SceneManager::sceneLoaded().remove(this);
    ASSERT_EQ(loads, 1);
    ASSERT_GE(fills.size(), 2u);
    // The bar may stand still but must not move back.
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_LT(fills.front(), 1.0f);
    EXPECT_FLOAT_EQ(fills.back(), 1.0f); // full when the new scene comes in
    frames(1);
    // The mission set to 4 before the restart counts from 0, so the label reads 5.
    EXPECT_EQ(at("Canvas/Mission/Level/Label")->getComponent<engine::Text>()->text, "LEVEL 5");
    EXPECT_FALSE(on("Canvas/Loading"));
}
