// The interface as a new player meets it, at 1280x720 and 720x1280: every screen, pop-up and panel the
// game reaches, drawn and read back element by element. No two texts lie over one another (a text may
// lie over its own shadow), no game text lies under a banner ad and no text runs out of the window.
#include "GameScenesFixture.h"

#include "Brask/AdCountdown.h"
#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/StoredKeys.h"
#include "Scripts/DistanceMeter.h"
#include "engine/ads/AdDisplay.h"
#include "engine/ads/AdNetwork.h"
#include "engine/app/RunOptions.h"
#include "engine/app/WindowPresentation.h"
#include "engine/core/Device.h"
#include "engine/core/Ops.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;

class InterfaceLayoutTest;

namespace {

// How the checks read a frame's readout.
struct Box {
    float x0, y0, x1, y1;
    explicit Box(const Renderer::Rect& r) : x0(r.x), y0(r.y), x1(r.x + r.width), y1(r.y + r.height) {}
    Box(float a, float b, float c, float d) : x0(a), y0(b), x1(c), y1(d) {}
    // The common part; empty (x1 <= x0 or y1 <= y0) when there is none.
    Box operator&(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    // Glyph boxes of slanted or round letters touch where no ink does: a pixel's overlap is none.
    bool meets(const Box& o, float slack) const {
        const Box c = *this & o;
        return c.x1 - c.x0 > slack && c.y1 - c.y0 > slack;
    }
    bool covers(const Box& o) const { return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1; }
};

std::string describe(const UiElement& e) {
    std::ostringstream s;
    s << e.path;
    if (e.text) s << " \"" << *e.text << "\"";
    s << " [" << e.rect.x << ", " << e.rect.y << ", " << e.rect.width << ", " << e.rect.height << "]";
    return s.str();
}

bool isBanner(const UiElement& e) {
    return e.ad && !e.text && e.path.rfind("AdBanners/", 0) == 0;
}

// A text drawn a second time a little off itself, as its shadow.
bool shadowOf(const UiElement& a, const UiElement& b) {
    return a.text == b.text && std::abs(a.rect.width - b.rect.width) <= 2.0f &&
           std::abs(a.rect.height - b.rect.height) <= 2.0f &&
           std::abs(a.rect.x - b.rect.x) <= a.rect.height * 0.25f &&
           std::abs(a.rect.y - b.rect.y) <= a.rect.height * 0.25f;
}

// What a player would see wrong in a frame: texts over texts (where nothing opaque drawn after the
// lower one hides it), game texts under a banner, texts cut by the window's edges or partly under a
// widget drawn after them.
std::vector<std::string> layoutFaults(const std::vector<UiElement>& drawn, glm::ivec2 size) {
    const Box window(0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y));
    std::vector<std::string> faults;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const UiElement& a = drawn[i];
        if (!a.text || a.ad) continue;
        if (a.cut) faults.push_back("cut by the window's edge: " + describe(a));
        // A widget drawn later over part of it cuts it; one over all of it hides it. Pop-ups lie on a
        // shade over the whole window: what they cover lies behind them, not under their widgets.
        for (size_t k = i + 1; k < drawn.size(); ++k) {
            if (Box(drawn[k].rect).covers(window)) break;
            if (drawn[k].opaque && Box(a.rect).meets(Box(drawn[k].rect), 1.0f) &&
                !Box(drawn[k].rect).covers(Box(a.rect))) {
                faults.push_back("cut by a widget: " + describe(a) + " partly under " + describe(drawn[k]));
                break;
            }
        }
        for (const UiElement& banner : drawn)
            if (isBanner(banner) && Box(a.rect).meets(Box(banner.rect), 0.0f))
                faults.push_back("under a banner ad: " + describe(a) + " under " + describe(banner));
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            const UiElement& b = drawn[j];
            if (!b.text || b.ad || !Box(a.rect).meets(Box(b.rect), 1.0f) || shadowOf(a, b)) continue;
            const Box both = Box(a.rect) & Box(b.rect);
            const bool hidden =
                std::any_of(drawn.begin() + static_cast<long>(i) + 1, drawn.end(),
                            [&](const UiElement& k) { return k.opaque && Box(k.rect).covers(both); });
            if (!hidden) faults.push_back("text over text: " + describe(b) + " over " + describe(a));
        }
    }
    return faults;
}

// A window size, named as WIDTHxHEIGHT in the tests' names and messages.
struct Screen : glm::ivec2 {
    using glm::ivec2::ivec2;
};
void PrintTo(const Screen& s, std::ostream* out) {
    *out << s.x << "x" << s.y;
}

// One state a player reaches, and the road there from a fresh install.
struct LayoutState {
    const char* name;
    std::function<void(InterfaceLayoutTest&)> reach;
};

} // namespace

class InterfaceLayoutTest : public GameScenesFixture,
                            public ::testing::WithParamInterface<std::tuple<LayoutState, Screen>> {
public:
    static std::chrono::system_clock::time_point kNoon() {
        return std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours(12);
    }

    void SetUp() override {
        GameScenesFixture::SetUp();
        const glm::ivec2 size = std::get<1>(GetParam());
        Input::setScreenSize(size.x, size.y);
        Device::setClockOverride(kNoon());
        Device::setSystemMemoryMB(4096);
        // Every ad answers at once: banners and interstitials fill, the app-open ad does not.
        network(true);
    }
    // The ad network the game meets: with fills, every format but the app-open ad fills.
    void network(bool fills) {
        const std::string fill = fills ? "true" : "false";
        std::ofstream(dataDir / "ads-network.json")
            << R"({"appOpen": {"fill": false, "latency": 0}, "banner": {"latency": 0}, "interstitial": {"fill": )"
            << fill << R"(, "latency": 0}, "rewarded": {"fill": )" << fill << R"(, "latency": 0}})";
        ads::AdNetwork::configure(dataDir);
    }
    void TearDown() override {
        presentation_.reset();
        ads::AdNetwork::waitIdle();
        GameScenesFixture::TearDown();
    }

    // --- the roads' steps ---

    // A player past the first run who claimed today's reward.
    static void returning() {
        Settings::setInt(StoredKeys::oneTime, 1);
        Settings::setInt(StoredKeys::LastReward, 1);
        Settings::setString(StoredKeys::LastRewardTime, "2024-03-05T11:00:00.0000000+00:00");
        Settings::setString(StoredKeys::PlayerName, "Ana");
    }
    // The splash makes the ads service, kept across the loads that follow; its banners load in the
    // first second, and the top ones show from the app-open ad's close on.
    void launch() {
        load("QV_SplashScene");
        wait(3.2); // every format has had its first load

        call("AdsService", "AdsManager", "ShowBannerAdLeft");
        call("AdsService", "AdsManager", "ShowBannerAdRight");
    }
    void open(const std::string& scene) {
        load(scene);
        step(2);
    }
    // Frames, each followed by the ad network's answers.
    void step(int n) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            ads::AdNetwork::waitIdle();
        }
    }
    void wait(double seconds) { step(static_cast<int>(std::lround(seconds / kDt))); }
    void tap(const std::string& path) {
        ASSERT_EQ(UiEvents::pressAsTouch(path), "") << path;
        step(2);
    }
    void key(const char* name) {
        Input::injectKeyDown(name);
        step(1);
        Input::injectKeyUp(name);
        step(1);
    }
    // Calls an operation of a component of an object, as a binding would.
    static void call(const std::string& path, const char* type, const char* op, const OpArg& arg = {}) {
        Object* o = at(path);
        ASSERT_NE(o, nullptr) << path;
        Component* c = o->getComponent(type);
        ASSERT_NE(c, nullptr) << path << ":" << type;
        ASSERT_TRUE(Ops::call(*c, op, arg)) << path << ":" << type << " has no " << op;
    }
    static void show(const std::string& path, bool shown = true) {
        Object* o = at(path);
        ASSERT_NE(o, nullptr) << path;
        o->setActive(shown);
    }
    static void expectOn(const std::string& path) { EXPECT_TRUE(on(path)) << path << " is not shown"; }
    // Closes the full-screen ad on show once its close control works, as a player would.
    void closeAd() {
        for (int i = 0; i < 600 && !ads::AdDisplay::current(); ++i)
            step(1);
        for (int i = 0; i < 600 && ads::AdDisplay::current() && !ads::AdDisplay::current()->closeAvailable;
             ++i)
            step(1);
        if (ads::AdDisplay::current()) tap("AdOverlay/Close");
        step(2);
    }
    // A mission of the mission scene, as its level button leaves it: mode 1, the level's index.
    void mission(int level) {
        Settings::setInt(StoredKeys::Mode, 1);
        Settings::setInt(StoredKeys::Level, 6);
        QV_HiddenData::instance.CurrentMission = level - 1;
        launch();
        open("QV_PlayGame");
    }
    void runnerLevel(int level) {
        Settings::setInt(StoredKeys::Mode, 3);
        QV_HiddenData::instance.CurrentMission = level - 1;
        launch();
        open("Zerido Vororid Scene");
    }
    void raceCourse() {
        std::string error;
        ASSERT_TRUE(SceneManager::useBuild("race", error)) << error;
        launch();
        open("RaceLevel0");
    }
    // The race run to its end window with the runner at a standing.
    void raceEnd(int standing) {
        raceCourse();
        tap("Canvas/StartScreen/StartButton");
        wait(2.0);
        show("FinishLine", false); // the standings stay as set here
        Object* runner = at("Runners/Runner");
        ASSERT_NE(runner, nullptr);
        runner->getComponent<DistanceMeter>()->positionInRace = standing;
        call("Canvas", "UIManager", "EnableEndWindowUI");
        wait(4.0);
        expectOn("Canvas/EndWindow");
    }
    void openWorld() {
        Settings::setInt(StoredKeys::Mode, 2);
        launch();
        open("Tovin_Parkour");
        wait(1.0);
    }

    // --- the readout ---

    const std::vector<UiElement>& drawn() {
        if (!presentation_) {
            const glm::ivec2 size = std::get<1>(GetParam());
            RunOptions o;
            o.headless = true;
            o.width = size.x;
            o.height = size.y;
            presentation_ = std::make_unique<WindowPresentation>();
            std::string error;
            EXPECT_TRUE(presentation_->open(o, error)) << error;
        }
        std::string error;
        presentation_->keepNextFrame();
        EXPECT_TRUE(presentation_->drawFrame(error)) << error;
        // PARKOUR_LAYOUT_PICTURES=folder keeps a picture of each state, to look at.
        if (const char* folder = std::getenv("PARKOUR_LAYOUT_PICTURES")) {
            const auto& [state, size] = GetParam();
            const std::string file = std::string(folder) + "/" + state.name + "_" + std::to_string(size.x) +
                                     "x" + std::to_string(size.y) + ".png";
            EXPECT_TRUE(presentation_->screenshot(file, error)) << error;
        }
        return presentation_->drawnInterface();
    }

private:
    std::unique_ptr<WindowPresentation> presentation_;
};

namespace {

using T = InterfaceLayoutTest;

const LayoutState kStates[] = {
    // --- the main menu and its pop-ups ---
    {"MainMenu",
     [](T& t) {
         T::returning();
         t.launch();
         t.open("QV_GameMenu");
         t.wait(1.5);
     }},
    {"DailyReward",
     [](T& t) {
         t.launch();
         t.open("QV_GameMenu");
         T::expectOn("Canvas/DailyReward/Panel");
     }},
    {"DailyRewardClaimed",
     [](T& t) {
         t.launch();
         t.open("QV_GameMenu");
         t.tap("Canvas/DailyReward/Panel/Box/Claim");
         T::expectOn("Canvas/DailyReward/Panel/RewardPopup");
     }},
    {"FirstRunOffers",
     [](T& t) {
         t.launch();
         t.open("QV_GameMenu");
         t.tap("Canvas/DailyReward/Panel/Box/Claim");
         t.tap("Canvas/DailyReward/Panel/RewardPopup/Box/Ok");
         T::expectOn("Canvas/FirstRunOffers");
     }},
    {"EnterYourName",
     [](T& t) {
         t.launch();
         t.open("QV_GameMenu");
         t.tap("Canvas/DailyReward/Panel/Box/Claim");
         t.tap("Canvas/DailyReward/Panel/RewardPopup/Box/Ok");
         t.tap("Canvas/FirstRunOffers/Box/Continue");
         t.tap("Canvas/EnterYourName/Box/Save"); // without a name: the reminder shows
         T::expectOn("Canvas/EnterYourName/Box/PleaseEnterYourName");
     }},
    {"LongPlayerName",
     [](T& t) {
         T::returning();
         Settings::setString(StoredKeys::PlayerName, "MaximilianAlexander2"); // 20 letters, one word
         t.launch();
         t.open("QV_GameMenu");
         t.wait(1.5);
     }},
    {"Settings",
     [](T& t) {
         T::returning();
         t.launch();
         t.open("QV_GameMenu");
         t.tap("Canvas/TopRight/Settings");
         T::expectOn("Canvas/SettingDialogue");
         t.wait(1.0);
     }},
    {"Store",
     [](T& t) {
         T::returning();
         t.launch();
         t.open("QV_GameMenu");
         t.tap("Canvas/StoreButton");
         T::expectOn("Canvas/Shop");
         t.wait(1.0);
     }},
    {"RemoveAdsOffer",
     [](T& t) {
         T::returning();
         t.launch();
         t.open("QV_GameMenu");
         t.tap("Canvas/Offers/RemoveAds");
         T::expectOn("Canvas/RemoveAdPanel");
         t.wait(1.0);
     }},
    {"AllCharactersOffer",
     [](T& t) {
         T::returning();
         t.launch();
         t.open("QV_GameMenu");
         t.tap("Canvas/Offers/AllCharacters");
         T::expectOn("Canvas/PlayerPanel");
         t.wait(1.0);
     }},
    {"AllLevelsOffer",
     [](T& t) {
         T::returning();
         t.launch();
         t.open("QV_GameMenu");
         t.tap("Canvas/Offers/AllLevels");
         T::expectOn("Canvas/LevelPanel");
         t.wait(1.0);
     }},
    {"EverythingOffer",
     [](T& t) {
         T::returning();
         t.launch();
         t.open("QV_GameMenu");
         t.tap("Canvas/Offers/Everything");
         T::expectOn("Canvas/EveryThingPanel");
         t.wait(1.0);
     }},
    {"PrizeWheel",
     [](T& t) {
         T::returning();
         t.launch();
         t.open("QV_GameMenu");
         t.tap("Canvas/WheelButton");
         T::expectOn("Canvas/SpinWheel");
         t.wait(1.0);
     }},
    {"ExitDialogue",
     [](T& t) {
         T::returning();
         t.launch();
         t.open("QV_GameMenu");
         t.tap("Canvas/TopRight/Exit");
         T::expectOn("Canvas/ExitDialogue");
         t.wait(1.0);
     }},
    {"WatchAdConfirm",
     [](T& t) {
         T::returning();
         t.launch();
         t.open("QV_GameMenu");
         t.tap("Canvas/Offers/RemoveAds");
         t.tap("Canvas/RemoveAdPanel/Box/Watch");
         T::expectOn("AdsService/ConfirmPanel");
     }},
    {"NoAdMessage",
     [](T& t) {
         T::returning();
         t.network(false);
         t.launch();
         t.open("QV_GameMenu");
         t.tap("Canvas/Offers/HundredCoins");
         T::expectOn("AdsService/MessagePanel");
     }},
    {"MenuLoading",
     [](T& t) {
         T::returning();
         t.launch();
         t.open("QV_GameMenu");
         t.tap("Canvas/PlayButton");
         T::expectOn("Canvas/Loading");
     }},

    // --- the character and bird screens, the mode and level selection ---
    {"SelectCharacter",
     [](T& t) {
         T::returning();
         Settings::setString(StoredKeys::PlayerName, "MaximilianAlexander2");
         t.launch();
         t.open("QV_SelectPlayers");
         t.wait(1.0);
     }},
    {"SelectCharacterLocked",
     [](T& t) {
         T::returning();
         t.launch();
         t.open("QV_SelectPlayers");
         t.tap("Canvas/Selection/Next");
         t.tap("Canvas/Selection/Next");
         t.wait(1.0);
     }},
    {"Customise",
     [](T& t) {
         T::returning();
         t.launch();
         t.open("QV_SelectPlayers");
         t.tap("Canvas/Selection/Customise");
         t.wait(1.0);
     }},
    {"SelectBird",
     [](T& t) {
         T::returning();
         Settings::setString(StoredKeys::PlayerName, "MaximilianAlexander2");
         t.launch();
         t.open("QV_SelectBirds");
         t.wait(1.0);
     }},
    {"SelectBirdLocked",
     [](T& t) {
         T::returning();
         t.launch();
         t.open("QV_SelectBirds");
         t.tap("Canvas/Selection/Next");
         t.wait(1.0);
     }},
    {"ModeSelection",
     [](T& t) {
         T::returning();
         t.launch();
         t.open("QV_MissionSelectionData");
         t.wait(1.0);
     }},
    {"LevelGrid",
     [](T& t) {
         T::returning();
         Settings::setInt(StoredKeys::Level, 3);
         t.launch();
         t.open("QV_MissionSelectionData");
         t.tap("Canvas/ModeSelection/Mode1");
         t.wait(1.0);
     }},
    {"RunnerLevelGrid",
     [](T& t) {
         T::returning();
         t.launch();
         t.open("QV_MissionSelectionData");
         t.tap("Canvas/ModeSelection/Mode3");
         t.wait(1.0);
     }},
    {"LoadingAd",
     [](T& t) {
         T::returning();
         t.launch();
         t.open("QV_MissionSelectionData");
         t.tap("Canvas/ModeSelection/Mode1");
         t.tap("Canvas/LevelSelection/Levels/1");
         T::expectOn("AdsService/AdLoading");
     }},
    {"LevelLoading",
     [](T& t) {
         T::returning();
         t.launch();
         t.open("QV_MissionSelectionData");
         t.tap("Canvas/ModeSelection/Mode1");
         t.tap("Canvas/LevelSelection/Levels/1");
         T::expectOn("Canvas/Loading");
     }},

    // --- a mission ---
    {"MissionStart",
     [](T& t) {
         t.mission(1);
         t.wait(1.0);
     }},
    {"MissionRun",
     [](T& t) {
         t.mission(1);
         t.tap("Canvas/StartScreen/StartButton");
         t.wait(3.0);
     }},
    {"TimedMissionStart",
     [](T& t) {
         t.mission(2);
         t.wait(1.0);
     }},
    {"TimedMissionRun",
     [](T& t) {
         t.mission(2);
         t.tap("Canvas/StartScreen/StartButton");
         t.wait(0.5);
     }},
    {"MissionPause",
     [](T& t) {
         t.mission(1);
         t.tap("Canvas/StartScreen/StartButton");
         t.wait(4.0); // a hint is up
         t.tap("Canvas/Mission/PauseButton");
         t.closeAd();
         T::expectOn("Canvas/Mission/PauseMenu");
     }},
    {"MissionRevive",
     [](T& t) {
         t.mission(1);
         t.tap("Canvas/StartScreen/StartButton");
         t.wait(3.0);
         T::show("Canvas/Mission/Revive"); // as a fail zone shows it
         Time::setTimeScale(0.0f);
         t.step(2);
     }},
    {"MissionFailing",
     [](T& t) {
         t.mission(1);
         t.tap("Canvas/StartScreen/StartButton");
         t.wait(3.0);
         T::call("MissionManager", "QV_GameManger", "DoMissionFail");
         t.step(2);
         T::expectOn("Canvas/Mission/LoseText");
     }},
    {"MissionLost",
     [](T& t) {
         t.mission(1);
         t.tap("Canvas/StartScreen/StartButton");
         t.wait(3.0);
         T::call("MissionManager", "QV_GameManger", "DoMissionFail");
         t.closeAd();
         t.wait(1.0);
         T::expectOn("Canvas/Mission/Lose");
     }},
    {"MissionComplete",
     [](T& t) {
         t.mission(1);
         t.tap("Canvas/StartScreen/StartButton");
         t.wait(3.0);
         T::call("MissionManager", "QV_GameManger", "MissionAccomplishd");
         t.step(2);
         T::expectOn("Canvas/Mission/AccomplishText");
     }},
    {"MissionReward",
     [](T& t) {
         t.mission(1);
         t.tap("Canvas/StartScreen/StartButton");
         t.wait(3.0);
         T::call("MissionManager", "QV_GameManger", "MissionAccomplishd");
         t.closeAd();
         t.wait(1.0);
         T::expectOn("Canvas/Mission/Accomplish");
     }},
    {"MissionLoading",
     [](T& t) {
         t.mission(1);
         T::call("MissionManager", "QV_GameManger", "MissionAccomplishd");
         t.closeAd();
         t.wait(1.0);
         t.tap("Canvas/Mission/Accomplish/Box/Next");
         t.step(2);
     }},

    // --- the race ---
    {"RaceStart",
     [](T& t) {
         t.raceCourse();
         t.wait(1.0);
     }},
    {"RaceRun",
     [](T& t) {
         t.raceCourse();
         t.tap("Canvas/StartScreen/StartButton");
         t.wait(3.0);
     }},
    {"RacePause",
     [](T& t) {
         t.raceCourse();
         t.tap("Canvas/StartScreen/StartButton");
         t.wait(3.0);
         t.key("Escape");
         t.wait(1.0);
     }},
    {"RaceEndFirst", [](T& t) { t.raceEnd(1); }},
    {"RaceEndFourth", [](T& t) { t.raceEnd(4); }},
    {"RaceMenu",
     [](T& t) {
         std::string error;
         ASSERT_TRUE(SceneManager::useBuild("race", error)) << error;
         t.launch();
         t.open("RaceMenu");
         t.wait(1.0);
     }},

    {"RaceRoster",
     [](T& t) {
         std::string error;
         ASSERT_TRUE(SceneManager::useBuild("race", error)) << error;
         t.launch();
         t.open("RaceMenu");
         t.wait(1.0);
         t.tap("Canvas/MainWindow/Characters");
         t.wait(1.5);
     }},

    // --- a runner level ---
    {"RunnerLevelRun",
     [](T& t) {
         t.runnerLevel(1);
         t.wait(1.0);
     }},
    {"RunnerLevelComplete",
     [](T& t) {
         t.runnerLevel(1);
         t.wait(1.0);
         T::call("GameManager", "QV_GameManger", "MissionAccomplishd");
         T::show("Canvas/FinishBanner"); // as the finish line shows it
         t.step(2);
     }},
    {"RunnerLevelReward",
     [](T& t) {
         t.runnerLevel(1);
         t.wait(1.0);
         T::call("GameManager", "QV_GameManger", "MissionAccomplishd");
         t.closeAd();
         t.wait(1.0);
         T::expectOn("Canvas/MissionAccomplish");
     }},

    // --- the open world ---
    {"OpenWorld", [](T& t) { t.openWorld(); }},
    {"OpenWorldAdCountdown",
     [](T& t) {
         t.openWorld();
         AdCountdown::counter = 3.5f; // the countdown's own static, as the manager sets it
         t.wait(1.2);
         T::expectOn("AdCountdown/Display");
     }},
    {"OpenWorldPause",
     [](T& t) {
         t.openWorld();
         t.tap("Canvas/HUD/Pause");
         t.closeAd();
         T::expectOn("Canvas/PausePannel");
     }},
    {"OpenWorldRevive",
     [](T& t) {
         t.openWorld();
         T::call("GameManager", "Zerk_GameManager", "Revive");
         t.step(2);
     }},
    {"OpenWorldFailed",
     [](T& t) {
         t.openWorld();
         T::call("GameManager", "Zerk_GameManager", "MissionFailed");
         t.wait(4.0);
     }},
    {"OpenWorldMissionsOffer",
     [](T& t) {
         t.openWorld();
         t.tap("Canvas/HUD/Missions");
         T::expectOn("Canvas/AskMoveLevel");
     }},
    {"OpenWorldChangeCharacter",
     [](T& t) {
         t.openWorld();
         T::show("Canvas/ChangePanel"); // as a change point shows it
         t.step(2);
     }},
    {"OpenWorldLettersFound",
     [](T& t) {
         t.openWorld();
         T::show("Canvas/AskPanel");
         t.step(2);
     }},
};

void PrintTo(const LayoutState& state, std::ostream* out) {
    *out << state.name;
}

std::string caseName(const ::testing::TestParamInfo<InterfaceLayoutTest::ParamType>& info) {
    const auto& [state, size] = info.param;
    return std::string(state.name) + "_" + std::to_string(size.x) + "x" + std::to_string(size.y);
}

} // namespace

TEST_P(InterfaceLayoutTest, TextsApartClearOfBannersAndInTheWindow) {
    const LayoutState& state = std::get<0>(GetParam());
    state.reach(*this);
    if (HasFatalFailure()) return;
    const std::vector<UiElement>& shown = drawn();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const UiElement& e) { return e.text && !e.ad; }))
        << "no game text drawn";
    for (const std::string& fault : layoutFaults(shown, std::get<1>(GetParam())))
        ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(States, InterfaceLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kStates),
                                            ::testing::Values(Screen(1280, 720), Screen(720, 1280))),
                         caseName);
