#include "AdsServiceFixture.h"

#include "AdPkg/Consent_Form.h"
#include "Brask/eventcall.h"

#include "engine/ads/MobileAds.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"

#include <thread>

using namespace engine;
using ads::AdDisplay;
using ads::AdFormat;
using ads::MobileAds;

namespace {

class AdsServiceTest : public AdsServiceFixture {
protected:
    // The reward-offer pattern as every caller runs it.
    static void offer(AdsManager& service, Component* owner, std::function<void()> grant) {
        // The rewarded ad wins when both formats are ready. The interstitial test in the second
        // branch is more than a query: when none is ready it returns false but also requests one,
        // so a later offer can take that branch.
        if (service.isAdRewardedVideoAvailable())
            service.ShowRewardedAD(owner, std::move(grant));
        else if (service.IsIntertitialAvaliable()) {
            // The grant follows at once and doesn't wait for the interstitial to be watched or
            // closed. In the rewarded branch the service holds the grant until the reward is
            // earned.
            service.showadDirect();
            grant();
        } else
            service.MeesageInPanel();
    }
    // The new object belongs to the current scene, so the raw pointer is good only until that
    // scene is unloaded. The stale-grant test depends on this.
    static GrantOwner* makeOwner(const std::string& name) {
        return Object::create(name)->addComponent<GrantOwner>();
    }
    // False both when no ad is on screen and when the ad has another format, so a false result
    // doesn't prove that the screen is empty.
    static bool shown(AdFormat format) {
        auto current = AdDisplay::current();
        return current && current->format == format;
    }
    // A null reference counts as inactive. EXPECT_FALSE(active(...)) therefore also passes for a
    // panel the scene never assigned, while EXPECT_TRUE needs a real, active object.
    static bool active(const Ref<Object>& object) { return object && object->activeSelf(); }
    // Presses a control as a touch; the click lands within the next two frames.
    void press(const std::string& path) {
        // ASSERT_EQ leaves only this helper when the press fails; the calling test carries on, and
        // its next checks may fail as a consequence.
        ASSERT_EQ(UiEvents::pressAsTouch(path), "") << path;
        step(2);
    }
};

// --- start-up ------------------------------------------------------------------------------------------

TEST_F(AdsServiceTest, StartUpRequestsEachFormatOnItsOwnDelay) {
    AdsManager& service = load();
    // The default of -1 tells a stored 0 from a missing key: the service must have written the
    // value during its start.
    EXPECT_EQ(Settings::getInt("firstopen", -1), 0);
    EXPECT_TRUE(service.isFirstOpen());
    service.setFirstOpenFalse();
    EXPECT_FALSE(service.isFirstOpen());

    // One sample of the start-up: the time in seconds since load() returned, and which formats
    // must be loaded by then.
    struct Due {
        double at;
        bool appOpen, banners, interstitial, rewarded;
    };
    // The samples lie 0.05 s either side of each expected delay: 0.5 s for the app open ad, 1 s
    // for the banners, 2 s for the interstitial and 3 s for the rewarded ad. Rows must stay in
    // ascending time, since until() only moves forward and returns at once for a time already
    // passed.
    const Due schedule[] = {{0.45, false, false, false, false}, {0.55, true, false, false, false},
                            {0.95, true, false, false, false},  {1.05, true, true, false, false},
                            {1.95, true, true, false, false},   {2.05, true, true, true, false},
                            {2.95, true, true, true, false},    {3.05, true, true, true, true}};
    for (const Due& due : schedule) {
        until(due.at);
        SCOPED_TRACE(due.at);
        EXPECT_EQ(bool(service.appOpenAd), due.appOpen);
        EXPECT_EQ(AdDisplay::banners().size(), due.banners ? 3u : 0u);
        EXPECT_EQ(bool(service.interstitialAd1), due.interstitial);
        EXPECT_EQ(service.isAdRewardedVideoAvailable(), due.rewarded);
    }
    EXPECT_TRUE(Log::contains("App Open Ad Loaded Successfully."));
    // Banners are loaded hidden.
    for (const auto& banner : AdDisplay::banners())
        EXPECT_FALSE(banner.shown);
}

// One combination of the remove-ads setting and device memory, with the formats that must still
// load. The name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
struct GateCase {
    const char* name;
    bool removed;
    int memoryMB;
    bool appOpen, banners, interstitial, lowEnd;
};
// GoogleTest finds this overload through the argument's type and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.name;
}

class AdsServiceGates : public AdsServiceTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(AdsServiceGates, RemoveAdsAndLowMemoryStopTheirFormats) {
    const GateCase& c = GetParam();
    // The setting and the memory size are put in place before load(), so the service already finds
    // them when it starts.
    if (c.removed) Settings::setString("RemoveAds", "true");
    Device::setSystemMemoryMB(c.memoryMB);
    AdsManager& service = load();
    until(3.5);
    EXPECT_EQ(service.isLowEndDevice, c.lowEnd);
    EXPECT_EQ(bool(service.appOpenAd), c.appOpen);
    EXPECT_EQ(AdDisplay::banners().size(), c.banners ? 3u : 0u);
    EXPECT_EQ(bool(service.interstitialAd1), c.interstitial);
    EXPECT_TRUE(service.isAdRewardedVideoAvailable()) << "rewarded ads are never removed";

    // Only the remove-ads setting blocks showing. The 1099 MB case still expects the banner and
    // the loading overlay, because low memory costs it the app open ad alone.
    service.ShowRectBanner();
    EXPECT_EQ(service.isRectBannerShowing, !c.removed);
    service.ShowAdInterstitial();
    EXPECT_EQ(active(service.adloadingImage), !c.removed);
    if (c.removed) {
        // An offer's availability test still loads an interstitial, and the direct show ignores the flag.
        EXPECT_FALSE(service.IsIntertitialAvaliable());
        // The failed availability test above has just sent a request; settle() waits for the
        // answer and runs the frame that delivers it, after which the same test succeeds.
        settle();
        ASSERT_TRUE(service.IsIntertitialAvaliable());
        service.showadDirect();
        step();
        EXPECT_TRUE(shown(AdFormat::Interstitial));
    }
}

// The last two cases pin the memory limit: 1100 MB is still a normal device, 1099 MB is a low-end
// one. A change from "less than" to "less than or equal" would fail the first of them.
INSTANTIATE_TEST_SUITE_P(Cases, AdsServiceGates,
                         ::testing::Values(GateCase{"Shown", false, 4096, true, true, true, false},
                                           GateCase{"Removed", true, 4096, false, false, false, false},
                                           GateCase{"Exactly1100MB", false, 1100, true, true, true, false},
                                           GateCase{"1099MB", false, 1099, false, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsServiceTest, TestModeUsesThePublishedTestUnitsAndLiveModeTheScenesOwn) {
    for (AdsType mode : {AdsType::TestAds, AdsType::LiveAds}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // A second load in a running engine keeps the first service, so each mode needs its own
        // engine start, with the network answers configured again.
        startEngine();
        network(fills(true, true, true, true));
        std::vector<std::string> sceneIds;
        // The callback runs before the service starts. That is early enough for the mode to decide
        // which units are requested, and it records the scene's own ids before the service can
        // change those fields.
        AdsManager& service = load("AdsServiceScene.json", [&](AdsManager& m) {
            m.adsType = mode;
            sceneIds = {m.AppOpenAdID,    m.BannerAdIDLeft,   m.BannerAdIDRight,
                        m.RectBannerAdID, m.InterstitialAdID, m.RewardedVideoAdID};
        });
        until(3.5);
        ASSERT_TRUE(service.appOpenAd && service.interstitialAd1 && service.rewardedVideoAd);
        auto banners = AdDisplay::banners();
        ASSERT_EQ(banners.size(), 3u);
        // The order must match both sceneIds and the test list: app open, left, right and
        // rectangular banner, interstitial, rewarded. It relies on banners() listing the three
        // banners in that same order.
        const std::vector<std::string> used = {service.appOpenAd->unitId(),
                                               banners[0].unitId,
                                               banners[1].unitId,
                                               banners[2].unitId,
                                               service.interstitialAd1->unitId(),
                                               service.rewardedVideoAd->unitId()};
        const std::string& banner = MobileAds::testUnitId(AdFormat::Banner);
        const std::vector<std::string> test = {MobileAds::testUnitId(AdFormat::AppOpen),
                                               banner,
                                               banner,
                                               banner,
                                               MobileAds::testUnitId(AdFormat::Interstitial),
                                               MobileAds::testUnitId(AdFormat::Rewarded)};
        EXPECT_EQ(used, mode == AdsType::TestAds ? test : sceneIds);
        // Guards the comparison above: if the scene itself held test units, live mode could use
        // them and still match sceneIds.
        for (const std::string& id : sceneIds)
            EXPECT_EQ(std::find(test.begin(), test.end(), id), test.end()) << id << " is a test unit";
    }
}

TEST_F(AdsServiceTest, TheFirstServiceIsKeptAndLaterCopiesRemoveThemselves) {
    AdsManager& first = load();
    until(3.5);
    // The service outlives its scene, so the reference taken from the first load stays valid here.
    // The second scene brings its own copy, and the extra frames give that copy time to remove
    // itself.
    load();
    step(2);
    EXPECT_EQ(AdsManager::instance.get(), &first);
    EXPECT_EQ(Object::findObjectsOfType<AdsManager>(true).size(), 1u);
    EXPECT_EQ(AdDisplay::banners().size(), 3u) << "the copy requested nothing";
    EXPECT_TRUE(first.isAdRewardedVideoAvailable());
}

// --- interstitials -------------------------------------------------------------------------------------

class AdsServiceInterstitial : public AdsServiceTest, public ::testing::WithParamInterface<bool> {};

// Runs the interstitial flow with the game paused. From the pause on, time must be moved with
// advance(), which counts frames; until() waits for the game clock, which stands still at time
// scale 0, and would never return.
TEST_P(AdsServiceInterstitial, ShowsAfterTwoRealSecondsWhilePausedAndTheRemoteFlagAddsTheAppOpenAd) {
    const bool flag = GetParam();
    remote(flag ? R"({"showAppOpen": true})" : R"({"showAppOpen": false})");
    AdsManager& service = load();
    until(3.5);
    ASSERT_EQ(service.showAppOpen, flag);
    // Kept to compare with the ad held after the close, which must be a different one.
    auto firstAd = service.interstitialAd1;

    Time::setTimeScale(0.0f);
    service.ShowAdInterstitial();
    EXPECT_TRUE(active(service.adloadingImage));
    // Together with the next advance this brackets the two seconds: at 1.9 s the overlay is still
    // up with no ad, at 2.1 s the overlay is gone and the ad is on screen. A wait in game time
    // would never end here.
    advance(1.9);
    EXPECT_TRUE(active(service.adloadingImage));
    EXPECT_FALSE(AdDisplay::current());
    advance(0.2);
    EXPECT_FALSE(active(service.adloadingImage));
    EXPECT_TRUE(shown(AdFormat::Interstitial));

    advance(3.1);
    press("AdOverlay/Close");
    step(3);
    EXPECT_EQ(shown(AdFormat::AppOpen), flag);
    ASSERT_TRUE(service.interstitialAd1);
    EXPECT_NE(service.interstitialAd1, firstAd) << "a new interstitial is loaded after the close";
    EXPECT_TRUE(service.interstitialAd1->canShowAd());
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the flow leaves the time scale alone";
}

INSTANTIATE_TEST_SUITE_P(RemoteFlag, AdsServiceInterstitial, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AppOpenAfter" : "NoAppOpenAfter"; });

TEST_F(AdsServiceTest, WithoutAReadyInterstitialTheFlowWarnsHidesTheOverlayAndRequestsOne) {
    network(fills(true, true, false, true));
    AdsManager& service = load();
    until(3.5);
    ASSERT_FALSE(service.interstitialAd1);
    // The start-up request has already failed, and the service hasn't asked again. Only now does
    // the network begin to fill, so the interstitial found at the end must come from the request
    // made by ShowAdInterstitial().
    network(fills(true, true, true, true));
    service.ShowAdInterstitial();
    EXPECT_TRUE(Log::contains("No interstitial ads available."));
    EXPECT_FALSE(active(service.adloadingImage));
    settle();
    EXPECT_TRUE(service.interstitialAd1);
}

// --- banners -------------------------------------------------------------------------------------------

TEST_F(AdsServiceTest, RectBannerShowsOnceAfterItExistsAndAgainAfterAHide) {
    AdsManager& service = load();
    service.ShowRectBanner(); // too early: not created yet
    EXPECT_FALSE(service.isRectBannerShowing);
    until(1.5);
    // Looks the banner up by its size and needs it both shown and loaded. It returns false as well
    // when no such banner exists.
    auto rectShown = [] {
        for (const auto& b : AdDisplay::banners())
            if (b.size == ads::BannerView::Size::MediumRectangle) return b.shown && b.loaded;
        return false;
    };
    // Called twice on purpose: a repeated show must leave the banner visible, and the single hide
    // that follows must still be enough to remove it.
    service.ShowRectBanner();
    service.ShowRectBanner();
    EXPECT_TRUE(service.isRectBannerShowing);
    EXPECT_TRUE(rectShown());
    service.HideRectBanner();
    EXPECT_FALSE(service.isRectBannerShowing);
    EXPECT_FALSE(rectShown());
    service.ShowRectBanner();
    EXPECT_TRUE(rectShown());

    service.ShowBannerAdLeft();
    service.ShowBannerAdRight();
    EXPECT_TRUE(service.isLeftBannerShowing && service.isRightBannerShowing);
    service.HideAllAdsExceptRewarded();
    EXPECT_FALSE(service.isLeftBannerShowing || service.isRightBannerShowing || service.isRectBannerShowing);
    for (const auto& b : AdDisplay::banners())
        EXPECT_FALSE(b.shown);
}

// --- reward offers -------------------------------------------------------------------------------------

struct OfferCase {
    const char* name;
    bool rewardedFills, interstitialFills;
    // Names the branch the offer must take and selects the block of checks in the test; any text
    // other than the first two runs the message checks.
    const char* branch; // "rewarded", "interstitial", "message"
};
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

class AdsServiceOffer : public AdsServiceTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(AdsServiceOffer, FollowsTheBranchOfWhatIsLoaded) {
    const OfferCase& c = GetParam();
    const std::string branch = c.branch;
    network(fills(true, true, c.interstitialFills, c.rewardedFills));
    AdsManager& service = load();
    until(3.5);
    GrantOwner* owner = makeOwner("Menu");
    AdsManager* ads = &service;
    auto grant = [owner, ads] {
        ++owner->grants;
        ads->AddREWARDEDTEXT("Reward Granted ! 100 Coins");
        ads->GetRewardAfter();
    };
    offer(service, owner, grant);

    if (branch == "rewarded") {
        EXPECT_TRUE(active(service.ConFIRMpANEL));
        EXPECT_EQ(Time::timeScale(), 0.0f);
        press("AdsService/ConfirmPanel/Box/Yes");
        EXPECT_TRUE(shown(AdFormat::Rewarded));
        EXPECT_EQ(owner->grants, 0);
        watchRewardedToTheEnd();
        settle();
        EXPECT_EQ(owner->grants, 1);
        EXPECT_TRUE(Log::contains("User rewarded from Rewarded Video Ad."));
        EXPECT_FALSE(active(service.ConFIRMpANEL));
        EXPECT_TRUE(active(service.RewardPanel));
        EXPECT_EQ(service.rewardtext_->text, "Reward Granted ! 100 Coins");
        // The grant ran once and is done; the reward panel keeps the pause until its control.
        EXPECT_EQ(service.OnAdCompleted.count(), 0u);
        press("AdOverlay/Close");
        advance(2.0);
        EXPECT_EQ(Time::timeScale(), 0.0f);
        press("AdsService/RewardPanel/Box/Ok");
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(active(service.RewardPanel));
        advance(1.1);
        EXPECT_EQ(service.OnAdCompleted.count(), 0u);
        EXPECT_TRUE(service.isAdRewardedVideoAvailable()) << "the next rewarded ad was loaded";
    } else if (branch == "interstitial") {
        EXPECT_EQ(owner->grants, 1);
        EXPECT_TRUE(active(service.RewardPanel));
        EXPECT_EQ(service.rewardtext_->text, "Reward Granted ! 100 Coins");
        step();
        EXPECT_TRUE(shown(AdFormat::Interstitial));
        EXPECT_FALSE(active(service.ConFIRMpANEL));
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_TRUE(Log::contains("Failed to load Rewarded Video: No fill."));
        // No retry: every later offer falls back too.
        advance(30.0);
        EXPECT_FALSE(service.isAdRewardedVideoAvailable());
    } else {
        EXPECT_EQ(owner->grants, 0);
        EXPECT_TRUE(active(service.MessagePanel));
        press("AdsService/MessagePanel/Box/Ok");
        EXPECT_FALSE(active(service.MessagePanel));
    }
}

// RewardedReady fills both formats, so it also proves that the rewarded ad is preferred over the
// interstitial.
INSTANTIATE_TEST_SUITE_P(Branches, AdsServiceOffer,
                         ::testing::Values(OfferCase{"RewardedReady", true, true, "rewarded"},
                                           OfferCase{"OnlyInterstitial", false, true, "interstitial"},
                                           OfferCase{"Nothing", false, false, "message"}),
                         [](const auto& info) { return std::string(info.param.name); });

// How an offer ends before the next one is watched to its end.
struct OfferEnd {
    const char* name;
    bool viaPanel;   // ShowRewardedAD; else ShowRewardedDirect
    const char* how; // "refused", "no ad", "closed early", "rewarded"
};
void PrintTo(const OfferEnd& c, std::ostream* os) {
    *os << c.name;
}

class AdsServiceOfferEnd : public AdsServiceTest, public ::testing::WithParamInterface<OfferEnd> {};

// A grant belongs to its offer: it runs with its own ad's reward, once, and goes with an offer that is
// refused, finds no ad or whose ad is closed before its end; it never runs with another offer's reward.
// An offer from the confirm panel is over when its ad closes: a panel its grant left open is closed and
// time runs again.
TEST_P(AdsServiceOfferEnd, AGrantRunsOnlyWithTheRewardOfItsOwnOffer) {
    const OfferEnd& c = GetParam();
    const std::string how = c.how;
    AdsManager& service = load();
    until(3.5);
    GrantOwner* owner = makeOwner("Screen");
    std::vector<std::string> ran;
    std::thread::id grantThread;
    auto first = [&ran, &grantThread] {
        ran.push_back("first"); // leaves the panels alone, as the mission's double reward does
        grantThread = std::this_thread::get_id();
    };
    if (how == "no ad") service.withoutAds = true;
    if (c.viaPanel) {
        service.ShowRewardedAD(owner, first);
        EXPECT_TRUE(active(service.ConFIRMpANEL));
        press(how == "refused" ? "AdsService/ConfirmPanel/Box/No" : "AdsService/ConfirmPanel/Box/Yes");
    } else {
        service.ShowRewardedDirect(owner, first);
    }
    if (how == "no ad") {
        EXPECT_TRUE(Log::contains("No rewarded ad available."));
        service.withoutAds = false;
    } else if (how == "closed early") {
        ASSERT_TRUE(shown(AdFormat::Rewarded));
        step(30);
        ASSERT_TRUE(AdDisplay::close());
        settle();
    } else if (how == "rewarded") {
        ASSERT_TRUE(shown(AdFormat::Rewarded));
        watchRewardedToTheEnd();
        settle();
        EXPECT_EQ(ran, std::vector<std::string>{"first"}) << "the grant runs in the frame after the reward";
        EXPECT_EQ(grantThread, std::this_thread::get_id()) << "grants run on the main thread";
        EXPECT_EQ(active(service.ConFIRMpANEL), c.viaPanel) << "still open behind the ad";
        ASSERT_TRUE(AdDisplay::close());
        settle();
    }
    EXPECT_EQ(service.OnAdCompleted.count(), 0u);
    EXPECT_FALSE(active(service.ConFIRMpANEL));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(active(service.MessagePanel), c.viaPanel && how == "no ad") << "the yes control says why";

    advance(1.5); // after a show, the next rewarded ad is asked for 1 s of game time later
    settle();
    ASSERT_TRUE(service.isAdRewardedVideoAvailable());
    service.ShowRewardedDirect(owner, [&ran] { ran.push_back("second"); });
    watchRewardedToTheEnd();
    settle();
    EXPECT_EQ(ran, how == "rewarded" ? (std::vector<std::string>{"first", "second"})
                                     : std::vector<std::string>{"second"});
    EXPECT_EQ(service.OnAdCompleted.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ends, AdsServiceOfferEnd,
                         ::testing::Values(OfferEnd{"Refused", true, "refused"},
                                           OfferEnd{"YesFindsNoAd", true, "no ad"},
                                           OfferEnd{"DirectFindsNoAd", false, "no ad"},
                                           OfferEnd{"ClosedEarlyFromThePanel", true, "closed early"},
                                           OfferEnd{"ClosedEarlyDirect", false, "closed early"},
                                           OfferEnd{"RewardedFromThePanel", true, "rewarded"},
                                           OfferEnd{"RewardedDirect", false, "rewarded"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The grants still waiting 1 s of game time after an earned reward are cleared: here an offer whose
// confirm panel was left open while a control let time run.
TEST_F(AdsServiceTest, TheClearingASecondAfterARewardDropsWhatStillWaits) {
    AdsManager& service = load();
    until(3.5);
    int grants = 0;
    service.ShowRewardedDirect([&grants] { ++grants; });
    watchRewardedToTheEnd();
    settle();
    ASSERT_EQ(grants, 1);
    AdDisplay::close();
    settle();
    service.ShowRewardedAD([&grants] { grants += 10; });
    service.NormalTimeScale();
    advance(0.5);
    EXPECT_EQ(service.OnAdCompleted.count(), 1u);
    advance(0.6);
    EXPECT_EQ(service.OnAdCompleted.count(), 0u);
    EXPECT_EQ(grants, 1);
}

TEST_F(AdsServiceTest, AStaleGrantWhoseOwnerWasUnloadedIsSkipped) {
    AdsManager& service = load();
    until(3.5);
    GrantOwner* gone = makeOwner("MenuOfTheOldScene");
    service.ShowRewardedDirect(gone, [gone] { ++gone->grants; }); // would touch freed memory if run
    ASSERT_TRUE(shown(AdFormat::Rewarded));
    SceneManager::loadSceneNow(fixture("Scenes/Tiny.json")); // the offering scene goes; the service stays
    step();
    ASSERT_TRUE(AdsManager::instance);
    watchRewardedToTheEnd();
    settle();
    EXPECT_TRUE(Log::contains("skipped the grant of a component that no longer exists"));
    EXPECT_EQ(service.OnAdCompleted.count(), 0u);
}

TEST_F(AdsServiceTest, WithoutARewardedAdTheYesControlEndsTheOfferWithTheMessage) {
    network(fills(true, true, true, false));
    AdsManager& service = load();
    until(3.5);
    int grants = 0;
    service.ShowRewardedAD([&grants] { ++grants; });
    press("AdsService/ConfirmPanel/Box/Yes");
    EXPECT_TRUE(Log::contains("No rewarded ad available."));
    EXPECT_FALSE(active(service.ConFIRMpANEL));
    EXPECT_TRUE(active(service.MessagePanel));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(service.OnAdCompleted.count(), 0u);
    EXPECT_EQ(grants, 0);
}

// --- internet and consent ------------------------------------------------------------------------------

TEST_F(AdsServiceTest, OfflineStartLeavesRewardedOffersOnTheirFallbackAndThePictureFollowsReachability) {
    Device::setInternetReachable(false);
    AdsManager& service = load();
    until(3.5);
    EXPECT_TRUE(active(service.InterIsNotAvailImg));
    EXPECT_TRUE(Log::contains("Failed to load Rewarded Video: Network unreachable."));
    EXPECT_TRUE(Log::contains("Failed to load App Open Ad: Network unreachable."));

    Device::setInternetReachable(true);
    // The picture doesn't change in the same frame as the connection. The tests allow 1.1 s for
    // the service to notice, here and again after the connection is lost.
    advance(1.1);
    EXPECT_FALSE(active(service.InterIsNotAvailImg));
    advance(10.0);
    EXPECT_FALSE(service.isAdRewardedVideoAvailable()) << "no retry in this run";
    // This first call returns false yet sends the request that makes the call after settle()
    // succeed. Rewarded ads have no such path, so they stay missing even after ten seconds online.
    EXPECT_FALSE(service.IsIntertitialAvaliable());
    settle();
    EXPECT_TRUE(service.IsIntertitialAvaliable()) << "the availability test loaded one";

    Device::setInternetReachable(false);
    advance(1.1);
    EXPECT_TRUE(active(service.InterIsNotAvailImg));
}

struct ConsentCase {
    const char* name;
    bool online;
    const char* consent; // the "consent" part of ads-network.json
    const char* logged;  // "" when nothing is logged
    ads::ConsentInformation::ConsentStatus after;
};
void PrintTo(const ConsentCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds on the plain fixture and never loads the service's scene: the consent component works
// alone on an object of its own.
class ConsentFormTest : public AdsServiceFixture, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentFormTest, AsksForConsentOnlyWhenRequired) {
    const ConsentCase& c = GetParam();
    // Wraps the case's text as the "consent" part, so "{}" gives {"consent": {}}. The file written
    // in SetUp is replaced, which is fine as no ads are requested here.
    network(std::string(R"({"consent": )") + c.consent + "}");
    Device::setInternetReachable(c.online);
    Object::create("Consent")->addComponent<Consent_Form>();
    step(4);
    // Each line must be in the log exactly when it is the expected one. With an empty expectation
    // neither may appear, which is how the offline and failed-update cases are checked.
    for (const char* line : {"CheckConsent..", "Consent are not required Here"})
        EXPECT_EQ(Log::contains(line), std::string(c.logged) == line) << line;
    EXPECT_EQ(ads::ConsentInformation::consentStatus(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsentFormTest,
    ::testing::Values(ConsentCase{"Offline", false, R"({"status": "required", "privacyOptions": "required"})",
                                  "", ads::ConsentInformation::ConsentStatus::Unknown},
                      ConsentCase{"NotRequired", true, "{}", "Consent are not required Here",
                                  ads::ConsentInformation::ConsentStatus::NotRequired},
                      ConsentCase{"Required", true, R"({"status": "required", "privacyOptions": "required"})",
                                  "CheckConsent..", ads::ConsentInformation::ConsentStatus::Obtained},
                      ConsentCase{
                          "AlreadyObtained", true, R"({"status": "obtained", "privacyOptions": "required"})",
                          "Consent are not required Here", ads::ConsentInformation::ConsentStatus::Obtained},
                      ConsentCase{"UpdateFails", true, R"({"updateError": "Consent server down."})", "",
                                  ads::ConsentInformation::ConsentStatus::Unknown}),
    [](const auto& info) { return std::string(info.param.name); });

// --- analytics and remote configuration ----------------------------------------------------------------

TEST_F(AdsServiceTest, ReplaceSpacesWithUnderscores) {
    // Each space becomes one underscore, with no trimming or merging: the double space gives two
    // underscores, and the outer spaces are kept as underscores too.
    const std::pair<const char*, const char*> cases[] = {{"LevelDone", "LevelDone"},
                                                         {"Level Done", "Level_Done"},
                                                         {" two  spaces ", "_two__spaces_"},
                                                         {"", ""}};
    for (auto [in, out] : cases)
        EXPECT_EQ(AdsManager::ReplaceSpacesWithUnderscores(in), out) << in;
}

TEST_F(AdsServiceTest, LogEventSendsOnlyInLiveModeWhileScreenEventsGoInBoth) {
    // Creates the service without a scene, so the mode can be switched between calls. "Test Mode"
    // must leave no entry, while "Spin" is written although the mode is still TestAds.
    AdsManager* service = Object::create("Service")->addComponent<AdsManager>();
    service->adsType = AdsType::TestAds;
    service->LogEvent("Test Mode");
    service->LogAnalyticsEvent("Spin", "prize", "coins");
    service->adsType = AdsType::LiveAds;
    service->LogEvent("Live Mode");
    // The test makes no logging call for the last event: adding this component and running a frame
    // is enough.
    Object::create("OpenWorld")->addComponent<eventcall>();
    step();
    EXPECT_EQ(loggedEvents(), (std::vector<std::string>{"Spin", "Live_Mode", "OpenWorldModeWithCHracter2"}));
}

struct RemoteCase {
    const char* name;
    const char* file; // remote-config.json, nullptr for none
    bool dependencies;
    bool flag;
    const char* logged;
};
void PrintTo(const RemoteCase& c, std::ostream* os) {
    *os << c.name;
}

class RemoteFlagTest : public AdsServiceFixture, public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(RemoteFlagTest, IsReadAfterFetchAndActivationAndStaysFalseOnFailures) {
    const RemoteCase& c = GetParam();
    if (c.file) remote(c.file);
    // Must come before load(), since the service checks the dependencies as it starts.
    if (!c.dependencies) analytics::App::setDependencyStatus(analytics::App::DependencyStatus::Unavailable);
    AdsManager& service = load();
    until(1.0);
    EXPECT_EQ(service.showAppOpen, c.flag);
    EXPECT_TRUE(Log::contains(c.logged)) << c.logged;
    // With the dependencies missing, no log line from remote configuration may appear at all, so
    // the flag stays false because nothing was fetched and not because of the file's content.
    EXPECT_EQ(Log::contains("RemoteConfig."), c.dependencies);
}

// The text "true" counts as true. A missing key, a missing file and a damaged file all end in the
// same logged False, while missing dependencies give a message of their own even though the file
// says true.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteFlagTest,
    ::testing::Values(
        RemoteCase{"True", R"({"showAppOpen": true})", true, true, "Remote Config showAppOpen: True"},
        RemoteCase{"TrueAsText", R"({"showAppOpen": "true"})", true, true, "Remote Config showAppOpen: True"},
        RemoteCase{"KeyMissing", R"({"somethingElse": true})", true, false,
                   "Remote Config showAppOpen: False"},
        RemoteCase{"NoFile", nullptr, true, false, "Remote Config showAppOpen: False"},
        RemoteCase{"DamagedFile", "{showAppOpen", true, false, "Remote Config showAppOpen: False"},
        RemoteCase{"DependenciesMissing", R"({"showAppOpen": true})", false, false,
                   "Could not initialize the analytics service"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
