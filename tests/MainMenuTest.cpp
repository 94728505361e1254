#include "MainMenuFixture.h"

#include "DailyRewards/DailyRewardsInterface.h"
#include "QV_AllData/QV_StoreData.h"
#include "engine/ads/AdDisplay.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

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

    // The button shown while sound is off does not wear the same picture: its speaker is struck through.
    const auto pictures = [](const std::string& button) {
        std::vector<std::string> seen;
        for (const Image* i : at(button)->getComponentsInChildren<Image>(true))
            if (&i->object() != at(button) && i->object().activeSelf()) seen.push_back(i->sprite);
        return seen;
    };
    EXPECT_NE(pictures("Canvas/TopRight/SoundOn"), pictures("Canvas/TopRight/SoundOff"));
    EXPECT_TRUE(at("Canvas/TopRight/SoundOn/Slash"));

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
    EXPECT_EQ(at("Showcase")->transform().localScale(), glm::vec3(0.0f));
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

// Every place the game adds coins saturates at the largest balance instead of wrapping to a negative
// one; taking coins away stops at 0.
TEST_F(MainMenuTest, CoinRewardsSaturateAtTheLargestBalance) {
    Settings::setInt(StoredKeys::oneTime, 1); // day 1 of the daily reward to claim
    loadMenu();
    QV_StoreData* store = at("Canvas/Shop")->getComponent<QV_StoreData>();
    DailyRewardsInterface* daily = at("Canvas/DailyReward")->getComponent<DailyRewardsInterface>();
    struct Case {
        const char* name;
        std::function<void()> add;
    };
    const Case cases[] = {
        {"daily reward", [&] { press(kDaily + "Box/Claim"); }},
        {"doubled daily reward", [&] { daily->DoubleCoinsReward(); }},
        {"menu's 100 coins", [] { QV_GameMenu::Hund100(); }},
        {"store's 100 coins", [] { QV_StoreData::hun100(); }},
        {"store's coins", [&] { store->addCoins(1000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QV_HiddenData::instance.setCoins(INT_MAX - 10);
        c.add();
        frames(1);
        EXPECT_EQ(QV_HiddenData::instance.Coins(), INT_MAX);
        EXPECT_EQ(textOf("Canvas/TopLeft/Coins/Value"), "2147483647");
    }
    EXPECT_EQ(Settings::getInt(StoredKeys::LastReward), 1);
    QV_HiddenData::instance.setCoins(200);
    store->addCoins(-500);
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 0);
}

namespace {
bool overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string str(const UiRect& r) {
    std::ostringstream out;
    out << "(" << static_cast<int>(r.x) << ", " << static_cast<int>(r.y) << ") " << static_cast<int>(r.width)
        << "x" << static_cast<int>(r.height);
    return out.str();
}

struct Widget {
    std::string path;
    UiRect rect;
};

// What a player sees of the user interface: every shown image and text (not the backgrounds that
// cover the whole screen), in screen pixels, leaving out the trees of `skip`.
std::vector<Widget> shownWidgets(glm::ivec2 screen, const std::vector<Object*>& skip) {
    std::vector<Widget> out;
    for (Object* root : Object::roots()) {
        for (Graphic* g : root->getComponentsInChildren<Graphic>()) {
            if (!g->isActiveAndEnabled() || g->alpha() <= 0.0f) continue;
            if (auto* t = dynamic_cast<Text*>(g); t && t->text.empty()) continue;
            bool skipped = false;
            for (const Object* o = &g->object(); o && !skipped;
                 o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
                skipped = std::find(skip.begin(), skip.end(), o) != skip.end();
            if (skipped) continue;
            const UiRect r = g->rectTransform()->screenRect();
            if (r.x <= 0.5f && r.y <= 0.5f && r.width >= screen.x - 1.0f && r.height >= screen.y - 1.0f)
                continue;
            out.push_back({g->object().path(), r});
        }
    }
    return out;
}

// The screen rectangle around everything a model draws: the corners of each of its shapes (the
// parts of composed models too) seen through the main camera.
UiRect screenBounds(Object& model) {
    Camera* camera = Camera::main();
    glm::vec2 lo(FLT_MAX), hi(-FLT_MAX);
    const auto add = [&](const glm::mat4& m, bool tall) {
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner((i & 1) ? 0.5f : -0.5f, ((i & 2) ? 0.5f : -0.5f) * (tall ? 2.0f : 1.0f),
                                   (i & 4) ? 0.5f : -0.5f);
            const glm::vec3 p = camera->worldToScreenPoint(glm::vec3(m * glm::vec4(corner, 1.0f)));
            lo = glm::min(lo, glm::vec2(p));
            hi = glm::max(hi, glm::vec2(p));
        }
    };
    for (MeshRenderer* r : model.getComponentsInChildren<MeshRenderer>()) {
        const glm::mat4 world = r->transform().localToWorldMatrix();
        if (Model* m = r->model()) {
            const std::vector<glm::mat4> parts = m->partMatrices();
            for (size_t i = 0; i < parts.size(); ++i)
                if (m->parts[i].shape != Primitive::None)
                    add(world * parts[i],
                        m->parts[i].shape == Primitive::Cylinder || m->parts[i].shape == Primitive::Capsule);
        } else {
            add(world, r->shape == MeshShape::Cylinder || r->shape == MeshShape::Capsule);
        }
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The screen rectangle around the pictures (sprites) of a 3D object tree seen through the main camera.
UiRect spriteBounds(Object& root) {
    Camera* camera = Camera::main();
    glm::vec2 lo(FLT_MAX), hi(-FLT_MAX);
    for (SpriteRenderer* s : root.getComponentsInChildren<SpriteRenderer>()) {
        const glm::mat4 world = s->transform().localToWorldMatrix();
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 corner((i & 1 ? 0.5f : -0.5f) * s->size.x, (i & 2 ? 0.5f : -0.5f) * s->size.y,
                                   0.0f);
            const glm::vec3 p = camera->worldToScreenPoint(glm::vec3(world * glm::vec4(corner, 1.0f)));
            lo = glm::min(lo, glm::vec2(p));
            hi = glm::max(hi, glm::vec2(p));
        }
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool within(const Object* o, const Object* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

const std::vector<glm::ivec2> kScreens = {{1280, 720}, {720, 1280}};
} // namespace

// What a player needs stays in view at 1280x720 and 720x1280: the ads service's pictures, its banner
// and the showcase model cover no widget of the real scenes.
class ScreenLayoutTest : public MainMenuFixture {
protected:
    void SetUp() override {
        MainMenuFixture::SetUp();
        std::ofstream(dataDir / "ads-network.json")
            << R"({"appOpen": {"fill": false}, "banner": {"latency": 0}})";
        ads::AdNetwork::configure(dataDir);
        returningPlayer();
        load("QV_SplashScene"); // the ads service, kept across the loads that follow
        frames(1);
    }
    void TearDown() override {
        ads::AdNetwork::waitIdle();
        MainMenuFixture::TearDown();
    }
    static std::string where(const std::string& what, glm::ivec2 screen) {
        return what + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y);
    }
    static void expectClear(const std::string& what, const UiRect& r, const std::vector<Widget>& widgets,
                            glm::ivec2 screen) {
        for (const Widget& w : widgets)
            EXPECT_FALSE(overlap(r, w.rect))
                << where(what, screen) << ": " << str(r) << " covers " << w.path << " " << str(w.rect);
    }
};

// Off line, the no-internet picture sits where no scene has a widget.
TEST_F(ScreenLayoutTest, NoInternetPictureCoversNothing) {
    Object* service = at("AdsService");
    ASSERT_NE(service, nullptr);
    Object* picture = service->findChild("NoInternet");
    ASSERT_NE(picture, nullptr);
    for (const std::string& name : SceneManager::buildList()) {
        if (name != "QV_SplashScene") load(name);
        frames(2);
        picture->setActive(true);
        for (const glm::ivec2 screen : kScreens) {
            Input::setScreenSize(screen.x, screen.y);
            const UiRect r = picture->getComponent<RectTransform>()->screenRect();
            EXPECT_GE(r.x, 0.0f);
            EXPECT_LE(r.x + r.width, screen.x + 0.01f);
            expectClear("no-internet picture in " + name, r, shownWidgets(screen, {service}), screen);
        }
    }
}

// With a covering panel open the showcase stands aside and the rectangle banner shows: neither covers
// a widget (the panel's or the main screen's), and the showcase is either wholly in view or wholly out
// of it, never cut off. In place, the showcase covers no widget of the main screen either.
TEST_F(ScreenLayoutTest, BannerAndShowcaseBesideTheCoveringPanels) {
    loadMenu();
    runFor(2.0); // the banners are made and loaded
    Object* ambulance = at("Showcase/Ambulance");
    ASSERT_NE(ambulance, nullptr);
    const std::vector<std::string> panels = {
        "Canvas/RemoveAdPanel", "Canvas/PlayerPanel",     "Canvas/LevelPanel",       "Canvas/EveryThingPanel",
        "Canvas/Shop",          "Canvas/SettingDialogue", "Canvas/DailyReward/Panel"};
    const auto expectShowcaseClear = [&](const std::string& view, glm::ivec2 screen,
                                         const std::vector<Widget>& widgets) {
        const UiRect r = screenBounds(*ambulance);
        const bool inView = r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y;
        const bool outOfView = !overlap(r, UiRect{0, 0, float(screen.x), float(screen.y)});
        EXPECT_TRUE(inView || outOfView)
            << where("showcase cut off by the screen's edge " + view, screen) << ": " << str(r);
        if (inView) expectClear("showcase " + view, r, widgets, screen);
    };
    for (const glm::ivec2 screen : kScreens) {
        Input::setScreenSize(screen.x, screen.y);
        frames(1);
        expectShowcaseClear("in place", screen, shownWidgets(screen, {at("AdsService")}));
        for (const std::string& panel : panels) {
            at(panel)->setActive(true);
            frames(2);
            ASSERT_EQ(Settings::getInt(StoredKeys::onamb), 1) << panel;
            Object* banners = at("AdBanners");
            ASSERT_NE(banners, nullptr) << panel;
            std::vector<Widget> widgets = shownWidgets(screen, {at("AdsService"), banners});
            const std::vector<Image*> shown = banners->getComponentsInChildren<Image>();
            ASSERT_EQ(shown.size(), 1u) << panel; // the rectangle banner
            const UiRect banner = shown.front()->rectTransform()->screenRect();
            expectClear("banner over " + panel, banner, widgets, screen);
            widgets.push_back({"the banner", banner});
            expectShowcaseClear("beside " + panel, screen, widgets);
            at(panel)->setActive(false);
            frames(2);
        }
    }
}

// The open world's ad countdown keeps clear of the screen's title, note and button.
TEST_F(ScreenLayoutTest, AdCountdownCoversNothingInTheOpenWorld) {
    load("Tovin_Parkour");
    frames(2);
    Object* display = at("AdCountdown/Display");
    ASSERT_NE(display, nullptr);
    display->setActive(true);
    for (const glm::ivec2 screen : kScreens) {
        Input::setScreenSize(screen.x, screen.y);
        const std::vector<Widget> widgets = shownWidgets(screen, {at("AdsService"), at("AdCountdown")});
        EXPECT_GE(widgets.size(), 3u);
        expectClear("ad countdown", display->getComponent<RectTransform>()->screenRect(), widgets, screen);
    }
}

// The character and bird screens (selection and customisation) and the main menu's prize wheel at
// 1280x720 and 720x1280: every button lies inside the screen and takes its touch, no two widgets of a
// view overlap (but a widget and what it holds), the top banners' corners stay free, and the shown
// model or the wheel covers no widget; the rectangle banner shown beside the wheel covers none either.
TEST_F(ScreenLayoutTest, RosterScreensAndTheWheelKeepEverythingInView) {
    struct View {
        std::string name;
        std::string scene;
        std::function<void()> open;
        std::vector<std::string> roots; // the widgets of the view
        std::function<Object*()> model; // the 3D thing that must cover no widget; null for none
    };
    const auto page = [](const char* screenOp, int index) {
        return [screenOp, index] { Ops::call(*at("Screen")->getComponent(screenOp), "UpdatePlayer", index); };
    };
    const auto shownModel = [](const char* group) {
        return [group]() -> Object* {
            for (size_t i = 0; i < at(group)->childCount(); ++i)
                if (at(group)->child(i)->activeSelf()) return at(group)->child(i);
            return nullptr;
        };
    };
    const std::vector<std::string> selection = {"Canvas/Selection", "Canvas/Balances"};
    const std::vector<View> views = {
        {"characters, unlocked", "QV_SelectPlayers", page("QV_SelectPlayers", 0), selection,
         shownModel("Showcase/Characters")},
        {"characters, locked", "QV_SelectPlayers", page("QV_SelectPlayers", 3), selection,
         shownModel("Showcase/Characters")},
        {"characters, last", "QV_SelectPlayers", page("QV_SelectPlayers", 8), selection,
         shownModel("Showcase/Characters")},
        {"no cash",
         "QV_SelectPlayers",
         [] { at("Canvas/NoCash")->setActive(true); },
         {"Canvas/NoCash"},
         nullptr},
        {"customise",
         "QV_SelectPlayers",
         [this] { press("Canvas/Selection/Customise"); },
         {"Canvas/Customize", "Canvas/Balances"},
         nullptr},
        {"customise, tyres",
         "QV_SelectPlayers",
         [this] {
             press("Canvas/Selection/Customise");
             press("Canvas/Customize/Tabs/TabTyres");
             press("Canvas/Customize/TyreBar/Item2");
         },
         {"Canvas/Customize", "Canvas/Balances"},
         nullptr},
        {"customise, bought",
         "QV_SelectPlayers",
         [this] {
             press("Canvas/Selection/Customise");
             at("Canvas/Customize/Done")->setActive(true);
         },
         {"Canvas/Customize/Done"},
         nullptr},
        {"birds, unlocked", "QV_SelectBirds", page("QV_SelectBirds", 0), selection,
         shownModel("Showcase/Birds")},
        {"birds, locked", "QV_SelectBirds", page("QV_SelectBirds", 2), selection,
         shownModel("Showcase/Birds")},
        {"birds, last", "QV_SelectBirds", page("QV_SelectBirds", 4), selection, shownModel("Showcase/Birds")},
        {"loading",
         "QV_SelectBirds",
         [] { at("Canvas/Loading")->setActive(true); },
         {"Canvas/Loading"},
         nullptr},
        {"prize wheel",
         "QV_GameMenu",
         [this] { press("Canvas/WheelButton"); },
         {"Canvas/SpinWheel"},
         [] { return at("PrizeWheel/Frame"); }},
    };
    for (const View& v : views) {
        for (const glm::ivec2 screen : kScreens) {
            SCOPED_TRACE(where(v.name, screen));
            Input::setScreenSize(screen.x, screen.y);
            load(v.scene);
            frames(2);
            v.open();
            runFor(1.0); // glides and eases settle
            std::vector<Widget> widgets;
            int buttons = 0;
            for (const std::string& r : v.roots) {
                Object* root = at(r);
                ASSERT_TRUE(root && root->activeInHierarchy()) << r;
                for (const Widget& w : shownWidgets(screen, {at("AdsService")}))
                    if (within(at(w.path), root)) widgets.push_back(w);
                for (auto* b : root->getComponentsInChildren<PointerTarget>()) {
                    const UiRect rect = b->object().getComponent<RectTransform>()->screenRect();
                    EXPECT_GE(rect.x, 0.0f) << b->object().path();
                    EXPECT_GE(rect.y, 0.0f) << b->object().path();
                    EXPECT_LE(rect.x + rect.width, screen.x + 0.01f) << b->object().path();
                    EXPECT_LE(rect.y + rect.height, screen.y + 0.01f) << b->object().path();
                    EXPECT_EQ(UiEvents::hitTest(rect.center()).target, b) << b->object().path();
                    ++buttons;
                }
            }
            EXPECT_GT(widgets.size(), 0u);
            for (size_t i = 0; i < widgets.size(); ++i)
                for (size_t j = i + 1; j < widgets.size(); ++j) {
                    const Object* a = at(widgets[i].path);
                    const Object* b = at(widgets[j].path);
                    if (within(a, b) || within(b, a)) continue;
                    EXPECT_FALSE(overlap(widgets[i].rect, widgets[j].rect))
                        << widgets[i].path << " " << str(widgets[i].rect) << " and " << widgets[j].path << " "
                        << str(widgets[j].rect);
                }
            const float w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
            expectClear("top-left banner", UiRect{0, h - 50, 320, 50}, widgets, screen);
            expectClear("top-right banner", UiRect{w - 320, h - 50, 320, 50}, widgets, screen);
            if (v.model) {
                Object* model = v.model();
                ASSERT_NE(model, nullptr);
                const UiRect r = model->getComponentsInChildren<SpriteRenderer>().empty()
                                     ? screenBounds(*model)
                                     : spriteBounds(*model);
                EXPECT_GT(r.width, 0.0f);
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= h)
                    << "the model or wheel is cut off: " << str(r);
                expectClear("the model or wheel", r, widgets, screen);
            }
            if (v.scene == "QV_GameMenu") {
                runFor(1.5); // the banners are made and loaded
                ASSERT_EQ(Settings::getInt(StoredKeys::onamb), 1);
                const std::vector<Image*> shown = at("AdBanners")->getComponentsInChildren<Image>();
                ASSERT_EQ(shown.size(), 1u);
                expectClear("the rectangle banner", shown.front()->rectTransform()->screenRect(), widgets,
                            screen);
            }
        }
    }
}
