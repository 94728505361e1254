#include "MainMenuFixture.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

#include <optional>

using namespace engine;

namespace {
const std::string kName = "Canvas/EnterYourName/Box/";
const std::string kDaily = "Canvas/DailyReward/Panel/";
} // namespace

class MainMenuTest : public MainMenuFixture {};

// The first run walks from the daily reward through the first-run offers to the name panel; an empty
// name is refused with a hint for 3 s, a name of spaces is kept as typed with the chosen picture.
TEST_F(MainMenuTest, FirstRunChainTakesNameAndAvatar) {
    loadMenu();
    ASSERT_TRUE(on(kDaily));
    press(kDaily + "Box/Claim");
    press(kDaily + "RewardPopup/Box/Ok");
    EXPECT_FALSE(on(kDaily));
    ASSERT_TRUE(on("Canvas/FirstRunOffers"));
    press("Canvas/FirstRunOffers/Box/Continue");
    EXPECT_FALSE(on("Canvas/FirstRunOffers"));
    ASSERT_TRUE(on("Canvas/EnterYourName"));

    press(kName + "Save");
    EXPECT_TRUE(on(kName + "PleaseEnterYourName"));
    EXPECT_FALSE(Settings::hasKey(StoredKeys::PlayerName));
    runFor(2.8);
    EXPECT_TRUE(on(kName + "PleaseEnterYourName"));
    runFor(0.3);
    EXPECT_FALSE(on(kName + "PleaseEnterYourName"));
    EXPECT_EQ(Settings::getInt(StoredKeys::oneTime), 0);

    // The field holds at most 20 characters.
    ASSERT_EQ(UiEvents::typeInto(kName + "NameField", std::string(25, 'a')), "");
    EXPECT_EQ(at(kName + "NameField")->getComponent<InputField>()->text(), std::string(20, 'a'));

    ASSERT_EQ(UiEvents::typeInto(kName + "NameField", "   "), "");
    press(kName + "Avatars/Avatar3");
    EXPECT_TRUE(on(kName + "Avatars/Avatar3/Chosen"));
    EXPECT_FALSE(on(kName + "Avatars/Avatar0/Chosen"));
    press(kName + "Save");
    EXPECT_FALSE(on("Canvas/EnterYourName"));
    EXPECT_EQ(Settings::getString(StoredKeys::PlayerName), "   ");
    EXPECT_EQ(Settings::getInt(StoredKeys::Character), 3);
    EXPECT_EQ(Settings::getInt(StoredKeys::oneTime), 1);

    // The next start shows the same name and picture at once, and the name panel stays shut.
    loadMenu();
    EXPECT_EQ(textOf("Canvas/TopLeft/PlayerName"), "   ");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(on("Canvas/TopLeft/AvatarFrame/Avatar" + std::to_string(i)), i == 3) << i;
    menu().RewaredGranterOpenNamePanel();
    EXPECT_FALSE(on("Canvas/EnterYourName"));
}

TEST_F(MainMenuTest, StoredSoundIsAppliedAndTheButtonsSwitchIt) {
    struct Case {
        std::optional<std::string> stored;
        float volume;
        bool offButtonShown; // the button that switches sound off, shown while sound is on
        std::string storedAfter;
    };
    const Case cases[] = {
        {std::nullopt, 1.0f, true, "on"},
        {"on", 1.0f, true, "on"},
        {"off", 0.0f, false, "off"},
        {"loud", 0.5f, true, "loud"}, // an unknown text changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(missing)"));
        Settings::deleteAll();
        returningPlayer();
        if (c.stored) Settings::setString(StoredKeys::sound, *c.stored);
        AudioListener::setVolume(0.5f);
        loadMenu();
        EXPECT_EQ(AudioListener::volume(), c.volume);
        EXPECT_EQ(on("Canvas/TopRight/SoundOff"), c.offButtonShown);
        EXPECT_EQ(on("Canvas/TopRight/SoundOn"), !c.offButtonShown);
        EXPECT_EQ(Settings::getString(StoredKeys::sound), c.storedAfter);
    }

    const int clicks = AudioDevice::playCount("Click");
    press("Canvas/TopRight/SoundOff");
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(Settings::getString(StoredKeys::sound), "off");
    EXPECT_TRUE(on("Canvas/TopRight/SoundOn"));
    press("Canvas/TopRight/SoundOn");
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(Settings::getString(StoredKeys::sound), "on");
    EXPECT_EQ(AudioDevice::playCount("Click"), clicks + 2);
}

TEST_F(MainMenuTest, QualitySelectorStoresAndShowsTheChoice) {
    const std::string box = "Canvas/SettingDialogue/Box/";
    const auto expectLook = [&](const std::string& chosen) {
        for (const char* b : {"Low", "Medium", "High"}) {
            EXPECT_EQ(on(box + b + "/Selected"), chosen == b) << b;
            EXPECT_EQ(on(box + b + "/Unselected"), chosen != b) << b;
        }
    };
    struct Case {
        std::optional<std::string> stored;
        int level;
        std::string look;
        std::string storedAfter;
    };
    const Case cases[] = {
        {std::nullopt, 4, "High", "High"}, // opening the settings stores High
        {"Low", 1, "Low", "Low"},
        {"Medium", 3, "Medium", "Medium"},
        {"High", 4, "High", "High"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(missing)"));
        Settings::deleteAll();
        returningPlayer();
        if (c.stored) Settings::setString(StoredKeys::QualityLevel, *c.stored);
        Device::setQualityLevel(0);
        loadMenu();
        const int clicks = AudioDevice::playCount("Click");
        press("Canvas/TopRight/Settings");
        EXPECT_EQ(Device::qualityLevel(), c.level);
        EXPECT_EQ(Settings::getString(StoredKeys::QualityLevel), c.storedAfter);
        expectLook(c.look);
        // The open press clicks; a missing choice clicks once more as High is stored.
        EXPECT_EQ(AudioDevice::playCount("Click"), clicks + (c.stored ? 1 : 2));
    }

    // An unknown stored text leaves the level and the looks alone.
    Settings::setString(StoredKeys::QualityLevel, "Ultra");
    Device::setQualityLevel(2);
    loadMenu();
    press("Canvas/TopRight/Settings");
    EXPECT_EQ(Device::qualityLevel(), 2);
    EXPECT_EQ(Settings::getString(StoredKeys::QualityLevel), "Ultra");

    for (const auto& [button, level] : {std::pair{"Low", 1}, {"Medium", 3}, {"High", 4}}) {
        press(box + button);
        EXPECT_EQ(Device::qualityLevel(), level);
        EXPECT_EQ(Settings::getString(StoredKeys::QualityLevel), button);
        expectLook(button);
    }
}

TEST_F(MainMenuTest, BackKeyOpensTheExitDialogueAndYesQuits) {
    returningPlayer();
    loadMenu();
    EXPECT_FALSE(on("Canvas/ExitDialogue"));
    Input::injectKeyDown(KeyCode::Escape);
    frames(2);
    ASSERT_TRUE(on("Canvas/ExitDialogue"));
    // While the key is held the dialogue keeps coming back.
    at("Canvas/ExitDialogue")->setActive(false);
    frames(1);
    EXPECT_TRUE(on("Canvas/ExitDialogue"));
    Input::injectKeyUp(KeyCode::Escape);
    frames(2);
    press("Canvas/ExitDialogue/Box/No");
    EXPECT_FALSE(on("Canvas/ExitDialogue"));

    press("Canvas/TopRight/Exit");
    EXPECT_FALSE(Device::quitRequested());
    press("Canvas/ExitDialogue/Box/Yes");
    EXPECT_TRUE(Device::quitRequested());
    EXPECT_TRUE(Log::contains("Your Are Exit...."));
}

// A covering panel moves the showcase aside (once, however often it opens) and back when it closes;
// leaving the scene with the panel open changes nothing; play freezes the showcase, hides it and
// loads the character selection Timer s later.
TEST_F(MainMenuTest, ShowcaseMovesAsideWhilePanelsCoverItAndPlayLeaves) {
    returningPlayer();
    loadMenu();
    Object* ambulance = at("Showcase/Ambulance");
    ASSERT_NE(ambulance, nullptr);
    const glm::vec3 inPlace = menu().positionValue1, aside = menu().positionValue2;
    ASSERT_NE(inPlace, aside);
    EXPECT_EQ(Settings::getInt(StoredKeys::onamb), 0);
    EXPECT_EQ(ambulance->transform().position(), inPlace);

    press("Canvas/StoreButton");
    EXPECT_EQ(Settings::getInt(StoredKeys::onamb), 1);
    EXPECT_EQ(ambulance->transform().position(), aside);
    menu().DialogueOpen(at("Canvas/Shop")); // opened again without closing
    EXPECT_EQ(Settings::getInt(StoredKeys::onamb), 1);
    press("Canvas/Shop/Box/Close");
    EXPECT_EQ(Settings::getInt(StoredKeys::onamb), 0);
    EXPECT_EQ(ambulance->transform().position(), inPlace);

    // Without a menu the panel still keeps "onamb".
    QV_GameMenu::instance.reset();
    press("Canvas/StoreButton");
    EXPECT_EQ(Settings::getInt(StoredKeys::onamb), 1);
    EXPECT_EQ(ambulance->transform().position(), inPlace);
    load("QV_SelectPlayers");
    EXPECT_EQ(Settings::getInt(StoredKeys::onamb), 1);

    Settings::setInt(StoredKeys::onamb, 0);
    loadMenu();
    ASSERT_FLOAT_EQ(menu().Timer, 3.0f);
    press("Canvas/PlayButton");
    EXPECT_TRUE(menu().playon);
    EXPECT_TRUE(on("Canvas/Loading"));
    EXPECT_EQ(at("Showcase")->transform().localScale, glm::vec3(0.0f));
    Settings::setInt(StoredKeys::onamb, 1);
    menu().hideambulance(); // frozen once play was pressed
    EXPECT_EQ(at("Showcase/Ambulance")->transform().position(), inPlace);
    runFor(2.8);
    EXPECT_EQ(scene(), "QV_GameMenu");
    runFor(0.5);
    EXPECT_EQ(scene(), "QV_SelectPlayers");
    EXPECT_EQ(Settings::getInt(StoredKeys::onamb), 0);
}

// Every button on the main screen and on each panel lies inside the screen and takes its touch, on a
// landscape 1280x720 screen and on a portrait 720x1280 phone.
TEST_F(MainMenuTest, EveryButtonIsReachableInLandscapeAndPortrait) {
    returningPlayer();
    loadMenu();
    const std::vector<std::vector<std::string>> views = {
        {},
        {"Canvas/RemoveAdPanel"},
        {"Canvas/PlayerPanel"},
        {"Canvas/LevelPanel"},
        {"Canvas/EveryThingPanel"},
        {"Canvas/Shop"},
        {"Canvas/SettingDialogue"},
        {"Canvas/DailyReward/Panel"},
        {"Canvas/DailyReward/Panel", "Canvas/DailyReward/Panel/RewardPopup"},
        {"Canvas/FirstRunOffers"},
        {"Canvas/EnterYourName"},
        {"Canvas/ExitDialogue"},
    };
    const std::vector<std::string> panels = {"Canvas/RemoveAdPanel",
                                             "Canvas/PlayerPanel",
                                             "Canvas/LevelPanel",
                                             "Canvas/EveryThingPanel",
                                             "Canvas/Shop",
                                             "Canvas/SettingDialogue",
                                             "Canvas/DailyReward/Panel",
                                             "Canvas/DailyReward/Panel/RewardPopup",
                                             "Canvas/FirstRunOffers",
                                             "Canvas/EnterYourName",
                                             "Canvas/ExitDialogue",
                                             "Canvas/Loading"};
    for (const glm::ivec2 screen : {glm::ivec2{1280, 720}, glm::ivec2{720, 1280}}) {
        Input::setScreenSize(screen.x, screen.y);
        for (const auto& view : views) {
            for (const auto& p : panels)
                at(p)->setActive(false);
            for (const auto& p : view)
                at(p)->setActive(true);
            Object* top = view.empty() ? at("Canvas") : at(view.back());
            int checked = 0;
            for (auto* b : top->getComponentsInChildren<PointerTarget>()) {
                const std::string where =
                    b->object().path() + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y);
                const UiRect r = b->object().getComponent<RectTransform>()->screenRect();
                EXPECT_GE(r.x, 0.0f) << where;
                EXPECT_GE(r.y, 0.0f) << where;
                EXPECT_LE(r.x + r.width, screen.x + 0.01f) << where;
                EXPECT_LE(r.y + r.height, screen.y + 0.01f) << where;
                EXPECT_EQ(UiEvents::hitTest(r.center()).target, b) << where;
                ++checked;
            }
            EXPECT_GT(checked, 0) << (view.empty() ? "main screen" : view.back());
        }
    }
}
