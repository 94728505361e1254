#include "RosterFixture.h"

#include "DailyRewards/DailyRewards.h"
#include "QV_AllData/StoredKeys.h"
#include "_FortuneWheel/Scripts/DotLight.h"
#include "_FortuneWheel/Scripts/FortuneWheel.h"
#include "_FortuneWheel/Scripts/FortuneWheelConfig.h"
#include "_FortuneWheel/Scripts/TimerForSpin.h"
#include "engine/audio/AudioDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <map>

using namespace engine;
using namespace Talmereth;

namespace {
const std::string kPanel = "Canvas/SpinWheel/";
constexpr float kSegment = 45.0f; // eight prizes
} // namespace

class PrizeWheelTest : public RosterFixture {
protected:
    void SetUp() override {
        RosterFixture::SetUp();
        returningPlayer();
    }
    // The main menu with the wheel's panel opened by its button.
    void openWheel() {
        if (scene() != "QV_GameMenu") loadMenu();
        press("Canvas/WheelButton");
        ASSERT_TRUE(on("PrizeWheel"));
        ASSERT_TRUE(on(kPanel));
    }
    static FortuneWheel& wheel() { return *at("PrizeWheel")->getComponent<FortuneWheel>(); }
    static FortuneWheelConfig& config() { return *at("PrizeWheel")->getComponent<FortuneWheelConfig>(); }
    // The segment under the pointer at the top, from the wheel's angle.
    static int underPointer() {
        const float a = std::fmod(std::fmod(wheel().angle(), 360.0f) + 360.0f, 360.0f);
        return static_cast<int>(std::lround(a / kSegment)) % 8;
    }
    // A short spin (one turn and the draw, in a second) run to its stop: its prize is being shown when
    // this returns.
    void quickSpin() {
        config().duration = 1;
        config().speedMultiplier = 1;
        wheel().DoSpin();
        ASSERT_TRUE(wheel().spinning);
        for (int i = 0; i < 120 && wheel().rotating(); ++i)
            frames(1);
        ASSERT_FALSE(wheel().rotating());
        ASSERT_TRUE(wheel().spinning);
    }
    // The lights that show the "on" look.
    static int lit() {
        int n = 0;
        for (const auto& l : wheel().lightObjs)
            if (l && l->spRend && l->spRend->color == config().illuminatiDots[1].color) ++n;
        return n;
    }
};

// A free spin needs no ad and consumes the free spin; the wheel turns for its duration with the
// chasing lights and the ticks, stops exactly on the drawn segment, writes the prize's flags and after
// 2.5 s gives the buttons back with the stationary lights.
TEST_F(PrizeWheelTest, FreeSpinStopsOnTheDrawnSegmentAndWritesItsFlags) {
    openWheel();
    Settings::setInt(StoredKeys::freespin, 1);
    frames(1);
    EXPECT_EQ(textOf(kPanel + "FreeSpin/Value"), "1");
    const int ticks = AudioDevice::playCount("Tick");
    const float start = wheel().angle();
    press(kPanel + "Spin");
    EXPECT_TRUE(wheel().spinning);
    EXPECT_EQ(Settings::getInt(StoredKeys::freespin), 0);
    EXPECT_FALSE(interactable(kPanel + "Spin"));
    EXPECT_FALSE(interactable(kPanel + "Back"));
    EXPECT_EQ(textOf(kPanel + "FreeSpin/Value"), "0");
    EXPECT_EQ(Settings::getInt(StoredKeys::duck, -1), 0);
    EXPECT_EQ(Settings::getInt(StoredKeys::coni, -1), 0);

    int mostLit = 0;
    std::string shownDuringSpin;
    for (int i = 0; i < 60 * 4; ++i) {
        frames(1);
        mostLit = std::max(mostLit, lit());
        if (!textOf(kPanel + "Prize/Value").empty()) shownDuringSpin = textOf(kPanel + "Prize/Value");
    }
    EXPECT_GE(mostLit, 2) << "the chasers light pairs of lights";
    EXPECT_LE(mostLit, 6);
    EXPECT_FALSE(shownDuringSpin.empty()) << "the segment under the pointer shows while turning";
    EXPECT_GT(AudioDevice::playCount("Tick"), ticks);
    const glm::vec2 pictureSize = at(kPanel + "Prize/Picture")->getComponent<RectTransform>()->sizeDelta;
    runFor(1.1); // the rotation of 5 s is over
    EXPECT_FALSE(wheel().rotating());
    EXPECT_LT(at(kPanel + "Prize/Picture")->getComponent<RectTransform>()->sizeDelta.x, pictureSize.x)
        << "the prize picture pops";
    const int prize = wheel().SelectedReward();
    EXPECT_EQ(prize, underPointer());
    const float turned = wheel().angle() - start;
    EXPECT_GT(turned, 4 * 360.0f);
    EXPECT_NEAR(std::fmod(wheel().angle(), kSegment), 0.0f, 1e-3f) << "it stops on a segment's middle";
    const int code = config().prizes[prize];
    EXPECT_EQ(textOf(kPanel + "Prize/Value"), FortuneWheelConfig::GetValueFormated(code));
    EXPECT_EQ(at(kPanel + "Prize/Picture")->getComponent<Image>()->sprite,
              config().Images_prize[prize]->sprite);
    struct Flag {
        const char* key;
        bool set;
    };
    for (const Flag f :
         {Flag{StoredKeys::spinambulance, code == 99}, Flag{StoredKeys::freespin, code == 199},
          Flag{StoredKeys::duck, code == 1}, Flag{StoredKeys::coni, code != 99 && code != 199 && code != 1}})
        EXPECT_EQ(Settings::getInt(f.key, 0), f.set ? 1 : 0) << f.key << " for prize " << code;

    runFor(2.6);
    EXPECT_FALSE(wheel().spinning);
    EXPECT_EQ(at(kPanel + "Prize/Picture")->getComponent<RectTransform>()->sizeDelta, pictureSize);
    EXPECT_TRUE(interactable(kPanel + "Spin"));
    EXPECT_TRUE(interactable(kPanel + "Back"));
    EXPECT_EQ(textOf(kPanel + "Prize/Value"), "");
    // At rest the lights blink alternately: every other light on.
    const int lights = static_cast<int>(wheel().lightObjs.size());
    int alternate = 0;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        alternate = std::max(alternate, lit());
    }
    EXPECT_GE(alternate, lights / 2);
    EXPECT_LE(alternate, lights / 2 + 1);
}

// A tick takes the first of five sounds that is not playing; with all five busy it is skipped.
TEST_F(PrizeWheelTest, TicksUseFivePooledSounds) {
    openWheel();
    ASSERT_TRUE(AudioDevice::init(true)); // a (silent) device, so that sounds play for their length
    const int before = AudioDevice::playCount("Tick");
    for (int i = 0; i < 8; ++i)
        wheel().PlayHitClip();
    EXPECT_EQ(AudioDevice::playCount("Tick"), before + FortuneWheel::kTickSources);
    AudioDevice::shutdown();
}

// The draw covers exactly the prizes, each about as often, and a spin's prize is the segment it was
// drawn to stop at, which the pointer met last.
TEST_F(PrizeWheelTest, DrawIsWithinThePrizesAndEven) {
    openWheel();
    for (int i = 0; i < 12; ++i) {
        quickSpin();
        EXPECT_EQ(wheel().SelectedReward(), underPointer());
        EXPECT_EQ(wheel().SelectedReward(), wheel().drawn());
        wheel().GivePrize();
    }
    EXPECT_FALSE(Log::contains("the pointer met segment"));
    std::map<int, int> drawn;
    for (int i = 0; i < 800; ++i) {
        wheel().DoSpin();
        ++drawn[wheel().drawn()];
        wheel().GivePrize(); // the spin is stopped where it is
    }
    ASSERT_EQ(drawn.size(), 8u);
    for (const auto& [segment, n] : drawn) {
        EXPECT_GE(segment, 0);
        EXPECT_LT(segment, 8);
        EXPECT_GT(n, 72) << segment; // 100 expected; a draw of 0 to 11 gives 133 and 67
        EXPECT_LT(n, 128) << segment;
    }
}

// What each prize code does: 99 the character, 199 the free spin, 1 the duck; a coin amount counts up
// on the wheel's label only, the stored balance stays.
TEST_F(PrizeWheelTest, EachPrizeCodeWritesItsFlagAndShowsItsEffect) {
    QV_HiddenData::instance.setCoins(1200);
    openWheel();
    EXPECT_EQ(textOf(kPanel + "Coins/Value"), "1,200");
    struct Case {
        int code;
        const char* flag;
        bool duck, coins;
    };
    for (const Case c :
         {Case{99, StoredKeys::spinambulance, false, false}, Case{199, StoredKeys::freespin, false, false},
          Case{1, StoredKeys::duck, true, false}, Case{500, StoredKeys::coni, false, true}}) {
        SCOPED_TRACE(c.code);
        bool found = false;
        for (int i = 0; i < 200 && !found; ++i) {
            quickSpin();
            found = config().prizes[wheel().SelectedReward()] == c.code;
            if (!found) wheel().GivePrize();
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(Settings::getInt(c.flag), 1);
        EXPECT_EQ(on("PrizeWheel/Duck"), c.duck);
        EXPECT_EQ(on("PrizeWheel/WinParticles"), c.coins);
        if (c.duck) {
            EXPECT_TRUE(Log::contains("Duck"));
        }
        if (c.coins) {
            EXPECT_EQ(textOf(kPanel + "Coins/Value"), "1200");
            runFor(0.75);
            const std::string half = textOf(kPanel + "Coins/Value");
            EXPECT_TRUE(half > "1,200" && half < "1,700") << half;
            runFor(0.8);
            EXPECT_EQ(textOf(kPanel + "Coins/Value"), "1,700");
            EXPECT_EQ(wheel().Coins(), 1200);
        }
        runFor(2.6);
        EXPECT_FALSE(on("PrizeWheel/Duck"));
        EXPECT_FALSE(on("PrizeWheel/WinParticles"));
        EXPECT_EQ(Settings::getInt(c.flag), 1) << "written again when the prize is given";
        EXPECT_EQ(QV_HiddenData::instance.Coins(), 1200);
    }
    // Reopened, the label shows the balance again.
    press(kPanel + "Back");
    EXPECT_FALSE(on("PrizeWheel"));
    openWheel();
    EXPECT_EQ(textOf(kPanel + "Coins/Value"), "1,200");
}

TEST_F(PrizeWheelTest, ValuesAreWrittenWithThousandsSeparators) {
    const std::pair<int, const char*> cases[] = {{0, "0"},
                                                 {999, "999"},
                                                 {1000, "1,000"},
                                                 {1700, "1,700"},
                                                 {1234567, "1,234,567"},
                                                 {-1700, "-1,700"},
                                                 {INT_MAX, "2,147,483,647"},
                                                 {INT_MIN, "-2,147,483,648"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FortuneWheelConfig::GetValueFormated(value), text) << value;
}

// A paid spin goes through the confirm panel (the game pauses) and starts when the ad's reward is
// earned; without a rewarded ad an interstitial pays for it at once; without any ad the no-ad message
// shows and nothing spins. Every press is logged.
TEST_F(PrizeWheelTest, PaidSpinsGoThroughTheRewardOffer) {
    withAds();
    open("QV_GameMenu", 3.5);
    openWheel();
    press(kPanel + "Spin");
    EXPECT_TRUE(on("AdsService/ConfirmPanel"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(wheel().spinning);
    acceptAndWatch();
    EXPECT_TRUE(wheel().spinning);
    EXPECT_FALSE(on("AdsService/ConfirmPanel"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    advance(8.0);
    EXPECT_FALSE(wheel().spinning);

    // Refused: no spin, and the free spin won meanwhile is not lost to a grant that cannot start a spin.
    press(kPanel + "Spin");
    press("AdsService/ConfirmPanel/Box/No");
    EXPECT_FALSE(wheel().spinning);
    Settings::setInt(StoredKeys::freespin, 0);
    wheel().DoSpin(); // a spin, from whatever grant
    Settings::setInt(StoredKeys::freespin, 1);
    wheel().DoSpin(); // a second grant while it turns
    EXPECT_EQ(Settings::getInt(StoredKeys::freespin), 1);
    advance(8.0);
    const auto spinPresses = [this] {
        const auto events = loggedEvents();
        return std::count(events.begin(), events.end(), "ClickSpinAD");
    };
    EXPECT_EQ(spinPresses(), 2);

    struct Case {
        const char* name;
        bool interstitial;
    };
    for (const Case c : {Case{"interstitial", true}, Case{"no ad", false}}) {
        SCOPED_TRACE(c.name);
        restart();
        returningPlayer();
        withAds(false, c.interstitial);
        open("QV_GameMenu", 3.5);
        openWheel();
        const auto before = spinPresses();
        press(kPanel + "Spin");
        EXPECT_EQ(spinPresses(), before + 1);
        EXPECT_EQ(wheel().spinning, c.interstitial);
        EXPECT_EQ(on("AdsService/MessagePanel"), !c.interstitial);
        EXPECT_EQ(static_cast<bool>(ads::AdDisplay::current()), c.interstitial);
        ads::AdDisplay::close();
        step(2);
    }
}

// A spin covers the same turn and lands on the same segment at 30 and at 120 frames a second, and every
// peg that passes the pointer ticks once, also when the wheel turns fastest at 30 frames a second.
TEST_F(PrizeWheelTest, SpinIsTheSameAtAnyFrameRate) {
    std::vector<float> ends;
    for (double dt : {1.0 / 30.0, 1.0 / 120.0}) {
        SCOPED_TRACE(dt);
        restart();
        returningPlayer();
        openWheel();
        const float start = wheel().angle();
        const int ticks = AudioDevice::playCount("Tick");
        Settings::setInt(StoredKeys::freespin, 1);
        wheel().onClickSpinNow(); // between frames, so that both runs start at the same time
        runFor(2.5, dt);
        ends.push_back(wheel().angle() - start);
        runFor(3.0, dt);
        ends.push_back(wheel().angle() - start);
        EXPECT_FALSE(wheel().rotating());
        EXPECT_EQ(wheel().SelectedReward(), wheel().drawn());
        // The pegs sit between the segments: one passes the pointer at every half-segment angle.
        const auto pegSlot = [](float angle) { return std::floor((angle - kSegment / 2) / kSegment); };
        EXPECT_EQ(AudioDevice::playCount("Tick") - ticks,
                  static_cast<int>(pegSlot(wheel().angle()) - pegSlot(start)));
    }
    EXPECT_NEAR(ends[0], ends[2], 2.0f) << "half-way";
    EXPECT_FLOAT_EQ(ends[1], ends[3]) << "at the end";
}

// The free-spin countdown runs 30 minutes from its stamp (now when none is stored, the older local text
// is read too), hides at zero granting nothing, and stores its stamp and the wheel's count when the
// application is paused.
TEST_F(PrizeWheelTest, FreeSpinCountdownRunsFromItsStamp) {
    const int offset = Device::localNow().utcOffsetMinutes;
    const auto oldForm = [offset](std::chrono::system_clock::time_point t) {
        const auto local = std::chrono::floor<std::chrono::seconds>(t) + std::chrono::minutes(offset);
        const auto day = std::chrono::floor<std::chrono::days>(local);
        const std::chrono::year_month_day ymd{day};
        const std::chrono::hh_mm_ss tod{local - day};
        const int h = static_cast<int>(tod.hours().count());
        char buf[64];
        std::snprintf(buf, sizeof buf, "%u/%u/%d %d:%02d:%02d %s", static_cast<unsigned>(ymd.month()),
                      static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()),
                      h % 12 == 0 ? 12 : h % 12, static_cast<int>(tod.minutes().count()),
                      static_cast<int>(tod.seconds().count()), h < 12 ? "AM" : "PM");
        return std::string(buf);
    };
    using std::chrono::minutes;
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::string shown; // "" when it hides at once
    };
    const Case cases[] = {
        {"missing", std::nullopt, "Next Free Spin: 0:30:00"},
        {"stored stamp", DailyRewards::formatTime(std::chrono::floor<RewardTicks>(kT0 - minutes(15)), offset),
         "Next Free Spin: 0:15:00"},
        {"older local text", oldForm(kT0 - minutes(10) - std::chrono::seconds(1)), "Next Free Spin: 0:19:59"},
        {"ahead of the clock",
         DailyRewards::formatTime(std::chrono::floor<RewardTicks>(kT0 + minutes(90)), offset),
         "Next Free Spin: 0:30:00"},
        {"damaged", std::string("yesterday"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device::setClockOverride(kT0);
        if (c.stored)
            Settings::setString(StoredKeys::TIMER_KEY, *c.stored);
        else
            Settings::deleteKey(StoredKeys::TIMER_KEY);
        loadMenu();
        openWheel();
        EXPECT_EQ(on(kPanel + "Timer"), !c.shown.empty());
        if (!c.shown.empty()) {
            EXPECT_EQ(textOf(kPanel + "Timer"), c.shown);
        }
    }

    // From a fresh stamp: one second later 29:59 is left. Paused, the stamp is stored in the unambiguous
    // form, with the wheel's count. At 30 minutes the label hides and grants nothing.
    Settings::deleteKey(StoredKeys::TIMER_KEY);
    QV_HiddenData::instance.setCoins(321);
    loadMenu();
    openWheel();
    Device::setClockOverride(kT0 + std::chrono::seconds(1));
    frames(1);
    EXPECT_EQ(textOf(kPanel + "Timer"), "Next Free Spin: 0:29:59");
    engine_->setApplicationPaused(true);
    frames(1);
    engine_->setApplicationPaused(false);
    frames(1);
    const std::string stored = Settings::getString(StoredKeys::TIMER_KEY);
    const auto back = TimerForSpin::parseStamp(stored, offset);
    ASSERT_TRUE(back) << stored;
    EXPECT_EQ(*back, std::chrono::floor<RewardTicks>(kT0));
    EXPECT_EQ(Settings::getInt(FortuneWheel::COINS_COUNT), 321);
    Device::setClockOverride(kT0 + minutes(30));
    frames(1);
    EXPECT_FALSE(on(kPanel + "Timer"));
    EXPECT_EQ(Settings::getInt(StoredKeys::freespin), 0);
    EXPECT_EQ(Settings::getString(StoredKeys::TIMER_KEY), stored);
}
