// The interface as a new player meets it, at 1280x720 and 720x1280: every screen, pop-up and panel the
// game reaches, drawn and read back element by element. No two texts lie over one another (a text may
// lie over its own shadow), no game text lies under a banner ad and no text runs out of the window.
#include "GameScenesFixture.h"
#include "HeadlessPresentation.h"

#include "Brask/AdCountdown.h"
#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/StoredKeys.h"
#include "Scripts/DistanceMeter.h"
#include "engine/ads/AdDisplay.h"
#include "engine/ads/AdNetwork.h"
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

// Whether a widget is another part of the control that a text belongs to (the text's siblings).
bool sameControl(const UiElement& text, const UiElement& widget) {
    const std::string control = text.path.substr(0, text.path.rfind('/') + 1);
    return !control.empty() && widget.path.rfind(control, 0) == 0;
}

// Whether something opaque drawn after the k-th element covers a box.
bool hiddenAfter(const std::vector<UiElement>& drawn, size_t k, const Box& box) {
    return std::any_of(drawn.begin() + static_cast<long>(k) + 1, drawn.end(),
                       [&](const UiElement& e) { return e.opaque && Box(e.rect).covers(box); });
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
        // A widget drawn later over part of it cuts it; one over all of it hides it. A see-through one
        // blurs it, unless something opaque drawn later still hides the two, or it is a part of the
        // text's own control (a stick's knob over its arrows). Pop-ups lie on a shade over the whole
        // window: what they cover lies behind them, not under their widgets.
        for (size_t k = i + 1; k < drawn.size(); ++k) {
            const UiElement& w = drawn[k];
            if (Box(w.rect).covers(window)) break;
            if (w.text || !Box(a.rect).meets(Box(w.rect), 1.0f) || Box(w.rect).covers(Box(a.rect))) continue;
            if (!w.opaque && (sameControl(a, w) || hiddenAfter(drawn, k, Box(a.rect) & Box(w.rect))))
                continue;
            faults.push_back("cut by a widget: " + describe(a) + " partly under " + describe(w));
            break;
        }
        for (const UiElement& banner : drawn)
            if (isBanner(banner) && Box(a.rect).meets(Box(banner.rect), 0.0f))
                faults.push_back("under a banner ad: " + describe(a) + " under " + describe(banner));
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            const UiElement& b = drawn[j];
            if (!b.text || b.ad || !Box(a.rect).meets(Box(b.rect), 1.0f) || shadowOf(a, b)) continue;
            if (!hiddenAfter(drawn, i, Box(a.rect) & Box(b.rect)))
                faults.push_back("text over text: " + describe(b) + " over " + describe(a));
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

// One state a player reaches, and the road there from a fresh install; on a course, how many of the
// rivals' name tags (interface texts over their heads) it shows at the least.
struct LayoutState {
    const char* name;
    std::function<void(InterfaceLayoutTest&)> reach;
    int nameTags = 0;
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
        if (!presentation_) presentation_ = headlessPresentation(std::get<1>(GetParam()));
        drawKept(*presentation_);
        // PARKOUR_LAYOUT_PICTURES=folder keeps a picture of each state, to look at.
        if (const char* folder = std::getenv("PARKOUR_LAYOUT_PICTURES")) {
            const auto& [state, size] = GetParam();
            const std::string file = std::string(folder) + "/" + state.name + "_" + std::to_string(size.x) +
                                     "x" + std::to_string(size.y) + ".png";
            std::string error;
            EXPECT_TRUE(presentation_->screenshot(file, error)) << error;
        }
        return presentation_->drawnInterface();
    }

private:
    std::unique_ptr<WindowPresentation> presentation_;
};

namespace {

using T = InterfaceLayoutTest;
using Road = std::function<void(T&)>;
using Taps = std::vector<std::string>;

// A returning player's road: the game launched, a scene opened, its buttons tapped in turn; then the
// object that must be shown, and a second (or `settle` seconds) for windows to slide in.
Road opened(const char* scene, Taps taps = {}, const char* shown = nullptr, double settle = 1.0,
            const Road& before = {}) {
    return [=](T& t) {
        T::returning();
        if (before) before(t);
        t.launch();
        t.open(scene);
        for (const std::string& path : taps)
            t.tap(path);
        if (shown) T::expectOn(shown);
        t.wait(settle);
    };
}

// A first launch through the menu's first-run chain, the first `taps` of its buttons pressed.
Road firstRun(size_t taps, const char* shown) {
    static const char* const chain[] = {"Canvas/DailyReward/Panel/Box/Claim",
                                        "Canvas/DailyReward/Panel/RewardPopup/Box/Ok",
                                        "Canvas/FirstRunOffers/Box/Continue",
                                        "Canvas/EnterYourName/Box/Save"}; // without a name: the reminder
    return [=](T& t) {
        t.launch();
        t.open("QV_GameMenu");
        for (size_t i = 0; i < taps; ++i)
            t.tap(chain[i]);
        T::expectOn(shown);
    };
}

// A player who gave the longest one-word name the field takes.
void longName(T&) {
    Settings::setString(StoredKeys::PlayerName, "MaximilianAlexander2");
}

// A mission from its start screen: `run` seconds after START (none: not started), then `then`.
Road mission(int level, double run, const Road& then = {}) {
    return [=](T& t) {
        t.mission(level);
        if (run > 0.0) {
            t.tap("Canvas/StartScreen/StartButton");
            t.wait(run);
        } else {
            t.wait(1.0);
        }
        if (then) then(t);
    };
}

// The mission manager's operation, as its trigger or button calls it; then the ad it shows closed and
// the panel that follows.
Road managerThen(const char* op, bool closeAd, const char* shown) {
    return [=](T& t) {
        T::call("MissionManager", "QV_GameManger", op);
        if (closeAd) {
            t.closeAd();
            t.wait(1.0);
        } else {
            t.step(2);
        }
        T::expectOn(shown);
    };
}

Road race(double run, const Road& then = {}) {
    return [=](T& t) {
        t.raceCourse();
        if (run > 0.0) t.tap("Canvas/StartScreen/StartButton");
        t.wait(run > 0.0 ? run : 1.0);
        if (then) then(t);
    };
}

Road raceMenu(Taps taps) {
    return [=](T& t) {
        std::string error;
        ASSERT_TRUE(SceneManager::useBuild("race", error)) << error;
        t.launch();
        t.open("RaceMenu");
        t.wait(1.0);
        for (const std::string& path : taps)
            t.tap(path);
        t.wait(1.5);
    };
}

Road runnerLevel(const Road& then = {}) {
    return [=](T& t) {
        t.runnerLevel(1);
        t.wait(1.0);
        if (then) then(t);
    };
}

// The open world, then an operation of its manager (or a panel shown as its trigger shows it).
Road openWorld(const char* op = nullptr, const char* panel = nullptr, double settle = 0.1) {
    return [=](T& t) {
        t.openWorld();
        if (op) T::call("GameManager", "Zerk_GameManager", op);
        if (panel) T::show(panel);
        t.wait(settle);
    };
}

const LayoutState kStates[] = {
    // --- the main menu and its pop-ups ---
    {"MainMenu", opened("QV_GameMenu", {}, nullptr, 1.5)},
    {"LongPlayerName", opened("QV_GameMenu", {}, nullptr, 1.5, longName)},
    {"DailyReward", firstRun(0, "Canvas/DailyReward/Panel")},
    {"DailyRewardClaimed", firstRun(1, "Canvas/DailyReward/Panel/RewardPopup")},
    {"FirstRunOffers", firstRun(2, "Canvas/FirstRunOffers")},
    {"EnterYourName", firstRun(4, "Canvas/EnterYourName/Box/PleaseEnterYourName")},
    {"Settings", opened("QV_GameMenu", {"Canvas/TopRight/Settings"}, "Canvas/SettingDialogue")},
    {"Store", opened("QV_GameMenu", {"Canvas/StoreButton"}, "Canvas/Shop")},
    {"RemoveAdsOffer", opened("QV_GameMenu", {"Canvas/Offers/RemoveAds"}, "Canvas/RemoveAdPanel")},
    {"AllCharactersOffer", opened("QV_GameMenu", {"Canvas/Offers/AllCharacters"}, "Canvas/PlayerPanel")},
    {"AllLevelsOffer", opened("QV_GameMenu", {"Canvas/Offers/AllLevels"}, "Canvas/LevelPanel")},
    {"EverythingOffer", opened("QV_GameMenu", {"Canvas/Offers/Everything"}, "Canvas/EveryThingPanel")},
    {"PrizeWheel", opened("QV_GameMenu", {"Canvas/WheelButton"}, "Canvas/SpinWheel")},
    {"ExitDialogue", opened("QV_GameMenu", {"Canvas/TopRight/Exit"}, "Canvas/ExitDialogue")},
    {"WatchAdConfirm", opened("QV_GameMenu", {"Canvas/Offers/RemoveAds", "Canvas/RemoveAdPanel/Box/Watch"},
                              "AdsService/ConfirmPanel", 0.0)},
    {"NoAdMessage", opened("QV_GameMenu", {"Canvas/Offers/HundredCoins"}, "AdsService/MessagePanel", 0.0,
                           [](T& t) { t.network(false); })},
    {"RewardGranted",
     [](T& t) {
         opened("QV_GameMenu", {"Canvas/Offers/HundredCoins", "AdsService/ConfirmPanel/Box/Yes"}, nullptr,
                0.0)(t);
         t.wait(ads::AdDisplay::kRewardedLengthSeconds + 0.5); // watched to its end
         t.closeAd();
         T::expectOn("AdsService/RewardPanel");
     }},
    {"MenuLoading", opened("QV_GameMenu", {"Canvas/PlayButton"}, "Canvas/Loading", 0.0)},

    // --- the character and bird screens, the mode and level selection ---
    {"SelectCharacter", opened("QV_SelectPlayers", {}, nullptr, 1.0, longName)},
    {"SelectCharacterLocked", opened("QV_SelectPlayers", {"Canvas/Selection/Next", "Canvas/Selection/Next"})},
    {"Customise", opened("QV_SelectPlayers", {"Canvas/Selection/Customise"}, "Canvas/Customize")},
    {"SelectBird", opened("QV_SelectBirds", {}, nullptr, 1.0, longName)},
    {"SelectBirdLocked", opened("QV_SelectBirds", {"Canvas/Selection/Next"})},
    {"ModeSelection", opened("QV_MissionSelectionData")},
    {"LevelGrid", opened("QV_MissionSelectionData", {"Canvas/ModeSelection/Mode1"}, "Canvas/LevelSelection",
                         1.0, [](T&) { Settings::setInt(StoredKeys::Level, 3); })},
    {"RunnerLevelGrid", opened("QV_MissionSelectionData", {"Canvas/ModeSelection/Mode3"})},
    {"LoadingAd",
     opened("QV_MissionSelectionData", {"Canvas/ModeSelection/Mode1", "Canvas/LevelSelection/Levels/1"},
            "AdsService/AdLoading", 0.0)},
    {"LevelLoading",
     opened("QV_MissionSelectionData", {"Canvas/ModeSelection/Mode1", "Canvas/LevelSelection/Levels/1"},
            "Canvas/Loading", 1.0, [](T& t) { t.network(false); })}, // no ad in between

    // --- a mission ---
    {"MissionStart", mission(1, 0.0), 2},
    {"MissionRun", mission(1, 3.0), 2},
    {"TimedMissionStart", mission(2, 0.0)},
    {"TimedMissionRun", mission(2, 0.5)},
    {"MissionPause", mission(1, 4.0, // a hint is up
                             [](T& t) {
                                 t.tap("Canvas/Mission/PauseButton");
                                 t.closeAd();
                                 T::expectOn("Canvas/Mission/PauseMenu");
                             })},
    {"MissionRevive", mission(1, 3.0,
                              [](T& t) {
                                  T::show("Canvas/Mission/Revive"); // as a fail zone shows it
                                  Time::setTimeScale(0.0f);
                                  t.step(2);
                              })},
    {"MissionHealth", mission(2, 3.0,
                              [](T& t) {
                                  T::show("Canvas/Mission/HealthPanel"); // as the plus pickup shows it
                                  t.wait(1.0);
                              })},
    {"MissionFailing", mission(1, 3.0, managerThen("DoMissionFail", false, "Canvas/Mission/LoseText"))},
    {"MissionLost", mission(1, 3.0, managerThen("DoMissionFail", true, "Canvas/Mission/Lose"))},
    {"MissionComplete",
     mission(1, 3.0, managerThen("MissionAccomplishd", false, "Canvas/Mission/AccomplishText"))},
    {"MissionReward", mission(1, 3.0, managerThen("MissionAccomplishd", true, "Canvas/Mission/Accomplish"))},
    {"MissionLoading", mission(1, 0.0,
                               [](T& t) {
                                   managerThen("MissionAccomplishd", true, "Canvas/Mission/Accomplish")(t);
                                   t.tap("Canvas/Mission/Accomplish/Box/Next");
                               })},

    // --- the race ---
    {"RaceStart", race(0.0), 2},
    {"RaceRun", race(3.0), 3},
    {"RacePause", race(3.0,
                       [](T& t) {
                           t.key("Escape");
                           t.wait(1.0);
                       })},
    {"RaceLeave", race(3.0,
                       [](T& t) {
                           t.key("Escape");
                           t.wait(1.0);
                           t.tap("Canvas/PauseMenu/Box/MainMenu");
                           t.wait(1.0);
                           T::expectOn("Canvas/PopUp");
                       })},
    {"RaceTrial", race(3.0,
                       [](T& t) {
                           T::show("Canvas/TryPanel"); // as a trial point shows it
                           t.wait(1.0);
                       })},
    {"RaceEndFirst", [](T& t) { t.raceEnd(1); }},
    {"RaceEndFourth", [](T& t) { t.raceEnd(4); }},
    {"RaceMenu", raceMenu({})},
    {"RaceRoster", raceMenu({"Canvas/MainWindow/Characters"})},

    // --- a runner level ---
    {"RunnerLevelRun", runnerLevel()},
    {"RunnerLevelComplete", runnerLevel([](T& t) {
         T::call("GameManager", "QV_GameManger", "MissionAccomplishd");
         T::show("Canvas/FinishBanner"); // as the finish line shows it
         t.step(2);
     })},
    {"RunnerLevelReward", runnerLevel([](T& t) {
         T::call("GameManager", "QV_GameManger", "MissionAccomplishd");
         t.closeAd();
         t.wait(1.0);
         T::expectOn("Canvas/MissionAccomplish");
     })},

    // --- the open world ---
    {"OpenWorld", openWorld()},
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
    {"OpenWorldRevive", openWorld("Revive")},
    {"OpenWorldFailed", openWorld("MissionFailed", nullptr, 4.0)},
    {"OpenWorldMissionsOffer",
     [](T& t) {
         t.openWorld();
         t.tap("Canvas/HUD/Missions");
         T::expectOn("Canvas/AskMoveLevel");
     }},
    {"OpenWorldChangeCharacter", openWorld(nullptr, "Canvas/ChangePanel")}, // as a change point shows it
    {"OpenWorldLettersFound", openWorld(nullptr, "Canvas/AskPanel")},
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
    // The name tags are texts of the interface too, so the faults above hold them clear of the rest.
    const auto tags = std::count_if(shown.begin(), shown.end(), [](const UiElement& e) {
        return e.text && e.path.rfind("Canvas/NameTags/", 0) == 0;
    });
    EXPECT_GE(tags, state.nameTags) << "name tags shown";
}

INSTANTIATE_TEST_SUITE_P(States, InterfaceLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kStates),
                                            ::testing::Values(Screen(1280, 720), Screen(720, 1280))),
                         caseName);
