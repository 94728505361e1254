#include "AdsServiceFixture.h"

#include "Brask/HideSkipLevelbnt.h"
#include "Brask/ShowBigB_.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

using namespace engine;
using ads::AdDisplay;

namespace {

class AdCountdownTest : public AdsServiceFixture {
protected:
    // A scene or object with the component must exist first, as the result is dereferenced at
    // once.
    AdCountdown& countdown() { return *Object::findObjectOfType<AdCountdown>(true); }
    // What the countdown display shows: "" while it is off.
    std::string display() {
        AdCountdown& c = countdown();
        return c.countdownText && c.countdownText->activeSelf() ? c.adMessageText->text : "";
    }
    void closeTheAd() {
        // Just past the 3 s before which an interstitial refuses to close.
        advance(3.1);
        AdDisplay::close();
        step(2);
    }
};

TEST_F(AdCountdownTest, CountsThreeTwoOneAndShowsTheAdAtFortySecondsThenEveryFortyOne) {
    load("AdCountdownScene.json");
    // The samples lie half a second away from the changes, so 37.5 falls in the middle of the
    // second that shows "3".
    const std::pair<double, const char*> timeline[] = {{0.5, ""},   {20.5, ""},  {36.5, ""},
                                                       {37.5, "3"}, {38.5, "2"}, {39.5, "1"}};
    for (auto [at, shows] : timeline) {
        until(at);
        EXPECT_EQ(display(), shows) << "at " << at << " s";
    }
    EXPECT_EQ(Log::count("ad cakl"), 0);
    until(40.5);
    EXPECT_EQ(display(), "");
    EXPECT_EQ(Log::count("ad cakl"), 1);
    auto shown = AdDisplay::current();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->format, ads::AdFormat::Interstitial);
    closeTheAd();

    // The second cycle starts at 41 s, so "3" is due at 41 + 37 = 78 s and the ad at 41 + 40 = 81
    // s. The checks below stand half a second to either side of both times.
    until(77.5);
    EXPECT_EQ(display(), "") << "the cycle starts again one second after the ad";
    until(78.5);
    EXPECT_EQ(display(), "3");
    until(80.5);
    EXPECT_EQ(Log::count("ad cakl"), 1);
    until(81.5);
    EXPECT_EQ(Log::count("ad cakl"), 2);
    EXPECT_TRUE(AdDisplay::current());
}

struct CountdownCase {
    const char* name;
    double pokeAt;
    std::function<void()> poke;
    // The times must ascend, because play runs on from one pair to the next.
    std::vector<std::pair<double, int>> adsBy; // (seconds of play, ads shown so far)
};
void PrintTo(const CountdownCase& c, std::ostream* os) {
    *os << c.name;
}

class AdCountdownFromOutside : public AdCountdownTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(AdCountdownFromOutside, CounterAndStopFlagSteerTheNextAd) {
    const CountdownCase& c = GetParam();
    load("AdCountdownScene.json");
    until(c.pokeAt);
    c.poke();
    for (auto [at, ads] : c.adsBy) {
        until(at, true);
        EXPECT_EQ(Log::count("ad cakl"), ads) << "by " << at << " s";
    }
}

// Left alone, the countdown shows ads at 40 s and 81 s. The checks at 41 s and 90 s therefore
// prove that a stop suppresses both ads, or just the second one when it comes in the last second.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdCountdownFromOutside,
    ::testing::Values(
        // Rewound while "2" shows: the display goes off at the next step, the ad comes 40 s later.
        CountdownCase{"RewoundToForty", 38.5, [] { AdCountdown::counter = 40.0f; }, {{77.5, 0}, {78.5, 1}}},
        CountdownCase{
            "StoppedAtTwenty", 20.5, [] { AdCountdown::missionFailed = true; }, {{41.0, 0}, {90.0, 0}}},
        // Set during the last second: that ad still comes, then the countdown ends.
        CountdownCase{"StoppedInTheLastSecond",
                      39.5,
                      [] { AdCountdown::missionFailed = true; },
                      {{40.5, 1}, {90.0, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdCountdownTest, PausedPlayFreezesItAndANewSceneStartsItAgainDespiteTheStopFlag) {
    load("AdCountdownScene.json");
    until(10.5);
    const float before = AdCountdown::counter;
    Time::setTimeScale(0.0f);
    // Longer than the 40 s countdown, so a timer that ignored the time scale would have shown an
    // ad by now.
    advance(60.0);
    EXPECT_EQ(AdCountdown::counter, before);
    EXPECT_EQ(Log::count("ad cakl"), 0);
    Time::setTimeScale(1.0f);

    // The flag is static and would outlive the old scene, so the new scene's countdown has to
    // clear it.
    AdCountdown::missionFailed = true;
    step(2);
    load("AdCountdownScene.json"); // the open world loaded again
    EXPECT_FALSE(AdCountdown::missionFailed);
    until(37.5);
    EXPECT_EQ(display(), "3");
}

TEST_F(AdCountdownTest, WithoutTheAdsServiceItStillCountsAndLogs) {
    Object* holder = Object::create("Countdown");
    holder->addComponent<AdCountdown>();
    step();
    // No scene is loaded here, so the test sets the zero point of until() itself.
    startTime = Time::timePrecise();
    until(40.5);
    EXPECT_EQ(Log::count("ad cakl"), 1);
}

// --- banner components ---------------------------------------------------------------------------------

struct BannerCase {
    const char* type;
    int firstRunDone; // stored "1time"
    bool whileEnabled, afterDisabled;
};
void PrintTo(const BannerCase& c, std::ostream* os) {
    *os << c.type << " after first run " << c.firstRunDone;
}

class BannerComponents : public AdsServiceFixture, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerComponents, FollowTheirObject) {
    const BannerCase& c = GetParam();
    Settings::setInt("1time", c.firstRunDone);
    AdsManager& service = load();
    until(1.5);
    Object* holder = Object::create("Screen");
    // The component acts while it is being added to the active object, so the stored value has to
    // be set before this and no step is needed after it.
    ComponentRegistry::find(c.type)->add(*holder);
    EXPECT_EQ(service.isRectBannerShowing, c.whileEnabled);
    holder->setActive(false);
    EXPECT_EQ(service.isRectBannerShowing, c.afterDisabled);
}

// ShowBigB_ stands here twice because the stored value decides whether it shows the banner at all.
// It and OnlyEnableBanner leave a shown banner up when their object is switched off.
INSTANTIATE_TEST_SUITE_P(Cases, BannerComponents,
                         ::testing::Values(BannerCase{"OnlyEnableBanner", 0, true, true},
                                           BannerCase{"showbigbanner", 0, true, false},
                                           BannerCase{"BigBannerCalling", 0, true, false},
                                           BannerCase{"ShowBigB_", 1, true, true},
                                           BannerCase{"ShowBigB_", 0, false, false}),
                         [](const auto& info) {
                             // The stored value is part of the name because ShowBigB_ occurs twice
                             // and test names must be unique.
                             return std::string(info.param.type) + "_1time" +
                                    std::to_string(info.param.firstRunDone);
                         });

TEST_F(AdsServiceFixture, ShowBigBCloseControlHidesOnlyAfterTheFirstRun) {
    AdsManager& service = load();
    until(1.5);
    for (int firstRunDone : {0, 1}) {
        Settings::setInt("1time", firstRunDone);
        // Shown by hand, since with a stored 0 the component does not show the banner itself and
        // there would be nothing to keep.
        service.ShowRectBanner();
        Object::create("Panel")->addComponent<ShowBigB_>()->desBigB();
        EXPECT_EQ(service.isRectBannerShowing, firstRunDone == 0) << firstRunDone;
    }
}

TEST_F(AdsServiceFixture, HideSkipLevelbntHidesTheSkipButtonInTheOpenWorldOnly) {
    AdsManager& service = load();
    until(1.5);
    for (int mode : {1, 2, 3}) {
        Settings::setInt("Mode", mode);
        Object* skip = Object::create("Skip");
        Object* holder = Object::create("SkipBar");
        // Switched off while the fields are filled, so that the component is first enabled with
        // skipbtm already set.
        holder->setActive(false);
        auto* hide = holder->addComponent<HideSkipLevelbnt>();
        hide->skipbtm = skip;
        hide->skiptop = true;
        holder->setActive(true);
        EXPECT_EQ(skip->activeSelf(), mode != 2) << "mode " << mode;
        EXPECT_FALSE(service.isRectBannerShowing) << "no mission manager, no mission to show it over";
    }
}

} // namespace
