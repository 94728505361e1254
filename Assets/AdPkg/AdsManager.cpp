#include "AdPkg/AdsManager.h"

#include "QV_AllData/StoredKeys.h"

#include "engine/ads/MobileAds.h"
#include "engine/analytics/Analytics.h"
#include "engine/analytics/App.h"
#include "engine/analytics/RemoteConfig.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Device.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <exception>

ENGINE_COMPONENT(AdsManager);

using engine::Log;
using engine::Ref;
using engine::ads::AdFormat;
using engine::ads::BannerView;
using engine::ads::MobileAds;

namespace {
constexpr int kLowMemoryLimitMB = 1100; // devices with less get no app-open ads

// A reference missing from the scene costs a warning instead of a crash; `field` serves only to
// name it in the log.
void setActive(const Ref<engine::Object>& object, bool on, const char* field) {
    if (object)
        object->setActive(on);
    else
        Log::warning(std::string("AdsManager: ") + field + " is not set");
}
} // namespace

void AdsManager::fields(engine::Fields& f) {
    f("adsType", adsType);
    f("withoutAds", withoutAds);
    f("remoteStringName", remoteStringName);
    f("AppOpenAdID", AppOpenAdID);
    f("InterstitialAdID", InterstitialAdID);
    f("BannerAdIDLeft", BannerAdIDLeft);
    f("BannerAdIDRight", BannerAdIDRight);
    f("RectBannerAdID", RectBannerAdID);
    f("RewardedVideoAdID", RewardedVideoAdID);
    f("adloadingImage", adloadingImage);
    f("InterIsNotAvailImg", InterIsNotAvailImg);
    f("RemoveADPlayerPrefKey", RemoveADPlayerPrefKey);
    f("MessagePanel", MessagePanel);
    f("RewardPanel", RewardPanel);
    f("rewardtext_", rewardtext_);
    f("ConFIRMpANEL", ConFIRMpANEL);
}

// The names that invoke and invokeRepeating pass as strings in this class are all registered here,
// so a renamed method has to be changed in both places.
void AdsManager::ops(engine::Ops& o) {
    o("ConFirmVideoAd", &AdsManager::ConFirmVideoAd);
    o("CloseConfirmPanel", &AdsManager::CloseConfirmPanel);
    o("showadDirect", &AdsManager::showadDirect);
    o("sSowAdInterstitialDirect", &AdsManager::sSowAdInterstitialDirect);
    o("ShowAdInterstitial", &AdsManager::ShowAdInterstitial);
    o("ShowAppOpenAd", &AdsManager::ShowAppOpenAd);
    o("ShowAppOpenRemotely", &AdsManager::ShowAppOpenRemotely);
    o("ShowRectBanner", &AdsManager::ShowRectBanner);
    o("HideRectBanner", &AdsManager::HideRectBanner);
    o("ShowBannerAdLeft", &AdsManager::ShowBannerAdLeft);
    o("ShowBannerAdRight", &AdsManager::ShowBannerAdRight);
    o("HideAllBanners", &AdsManager::HideAllBanners);
    o("HideAllAdsExceptRewarded", &AdsManager::HideAllAdsExceptRewarded);
    o("MeesageInPanel", &AdsManager::MeesageInPanel);
    o("AddREWARDEDTEXT", &AdsManager::AddREWARDEDTEXT);
    o("GetRewardAfter", &AdsManager::GetRewardAfter);
    o("OnlYHideConfirm", &AdsManager::OnlYHideConfirm);
    o("NormalTimeScale", &AdsManager::NormalTimeScale);
    o("setFirstOpenFalse", &AdsManager::setFirstOpenFalse);
    o("LogEvent", &AdsManager::LogEvent);
    o("RequestAppOpenAd", &AdsManager::RequestAppOpenAd);
    o("RequestBannerAds", &AdsManager::RequestBannerAds);
    o("RequestInterstitialAds", &AdsManager::RequestInterstitialAds);
    o("RequestRewardedAds", &AdsManager::RequestRewardedAds);
    o("InterntIsNotAvailable", &AdsManager::InterntIsNotAvailable);
    o("nullifyEvent", &AdsManager::nullifyEvent);
}

// --- start-up ------------------------------------------------------------------------------------------

void AdsManager::awake() {
    // A later copy destroys its whole object, not just this component, so anything else attached
    // to that object goes with it.
    if (!instance) {
        instance = this;
        engine::Object::dontDestroyOnLoad(&object());
    } else if (instance.get() != this) {
        engine::Object::destroy(&object());
    }
}

void AdsManager::start() {
    if (instance.get() != this) return; // a later copy, on its way out
    // Seeds the key with 0, which isFirstOpen reads as a first open; a stored 1 from an earlier
    // run is left alone.
    if (!engine::Settings::hasKey(StoredKeys::firstopen)) engine::Settings::setInt(StoredKeys::firstopen, 0);
    // Has to come before InitializeMobileAds, because the requests read these members. The scene's
    // identifiers are overwritten in memory, and the three banners share one test unit.
    if (adsType == AdsType::TestAds) {
        AppOpenAdID = MobileAds::testUnitId(AdFormat::AppOpen);
        InterstitialAdID = MobileAds::testUnitId(AdFormat::Interstitial);
        RewardedVideoAdID = MobileAds::testUnitId(AdFormat::Rewarded);
        BannerAdIDLeft = BannerAdIDRight = RectBannerAdID = MobileAds::testUnitId(AdFormat::Banner);
    }
    invokeRepeating("InterntIsNotAvailable", 1.0f, 1.0f);
    InitializeAnalytics();
    InitializeMobileAds();
    // Set after the requests are scheduled, yet in time: the app-open request, which reads the
    // flag, is delayed by half a second. A device with 1099 MB counts as low-end, one with 1100 MB
    // does not.
    isLowEndDevice = engine::Device::systemMemoryMB() < kLowMemoryLimitMB;
}

void AdsManager::InitializeMobileAds() {
    MobileAds::initialize();
    RequestAllAds();
}

// The delays spread the loads over the first three seconds instead of starting them together.
// Rewarded ads are requested even when ads are removed, since the player asks for those in
// exchange for a reward.
void AdsManager::RequestAllAds() {
    if (!adsRemoved()) {
        invoke("RequestAppOpenAd", 0.5f);
        invoke("RequestBannerAds", 1.0f);
        invoke("RequestInterstitialAds", 2.0f);
    }
    invoke("RequestRewardedAds", 3.0f);
}

// With no key configured, ads count as present. The stored value must be exactly "true"; "True" or
// "1" does not remove ads.
bool AdsManager::adsRemoved() const {
    return !RemoveADPlayerPrefKey.empty() && engine::Settings::getString(RemoveADPlayerPrefKey) == "true";
}

// The existence test runs when the queued job is executed, not when it is queued, so a service
// destroyed in between drops the work. Callbacks capture a Ref instead of `this` for the same
// reason.
void AdsManager::onMainThread(Ref<AdsManager> self, std::function<void(AdsManager&)> action) {
    MobileAds::runOnMainThread([self, action = std::move(action)] {
        if (self) action(*self);
    });
}

// --- loads ---------------------------------------------------------------------------------------------

void AdsManager::RequestAppOpenAd() {
    // Repeated here because this also runs after an app-open ad closes, when ads may have been
    // removed since start-up.
    if (adsRemoved() || isLowEndDevice) return;
    Ref<AdsManager> self(this);
    engine::ads::AppOpenAd::load(
        AppOpenAdID, [self](std::shared_ptr<engine::ads::AppOpenAd> ad, const std::string& error) {
            onMainThread(self, [self, ad, error](AdsManager& m) {
                // A failed load keeps the ad held so far and schedules no further attempt.
                if (!ad) {
                    Log::error("Failed to load App Open Ad: " + error);
                    return;
                }
                m.appOpenAd = ad;
                // The handler captures the service reference and not the ad; capturing the shared
                // pointer would make the ad keep itself alive.
                ad->setClosedHandler(
                    [self] { onMainThread(self, [](AdsManager& m) { m.HandleAppOpenAdClosed(); }); });
                Log::info("App Open Ad Loaded Successfully.");
            });
        });
}

void AdsManager::RequestBannerAds() {
    if (adsRemoved()) return;
    // Each banner is loaded and hidden straight away, so that it stays off screen until one of the
    // show methods is called.
    auto make = [](const std::string& unitId, BannerView::Size size, BannerView::Position position) {
        auto banner = std::make_unique<BannerView>(unitId, size, position);
        banner->loadAd();
        banner->hide();
        return banner;
    };
    smartBannerTopLeft = make(BannerAdIDLeft, BannerView::Size::Banner, BannerView::Position::TopLeft);
    smartBannerTopRight = make(BannerAdIDRight, BannerView::Size::Banner, BannerView::Position::TopRight);
    if (rectBannerBottomLeft) rectBannerBottomLeft->destroy();
    rectBannerBottomLeft =
        make(RectBannerAdID, BannerView::Size::MediumRectangle, BannerView::Position::BottomLeft);
}

// Makes no remove-ads check of its own: RequestAllAds does that for the start-up request, while
// IsIntertitialAvaliable asks regardless.
void AdsManager::RequestInterstitialAds() {
    Ref<AdsManager> self(this);
    engine::ads::InterstitialAd::load(
        InterstitialAdID, [self](std::shared_ptr<engine::ads::InterstitialAd> ad, const std::string&) {
            if (!ad) return; // silent: the next availability test asks again
            onMainThread(self, [ad](AdsManager& m) {
                m.interstitialAd1 = ad;
                m.RegisterEventHandlers(ad);
            });
        });
}

// Handlers belong to one ad object, so each newly loaded interstitial has to pass through here. An
// ad that fails to show lifts the loading overlay and is replaced, without the app-open ad that
// may follow a normal close.
void AdsManager::RegisterEventHandlers(const std::shared_ptr<engine::ads::InterstitialAd>& ad) {
    Ref<AdsManager> self(this);
    ad->setClosedHandler([self] { onMainThread(self, [](AdsManager& m) { m.HandleInterstitialClosed(); }); });
    ad->setFailedToShowHandler([self](const std::string&) {
        onMainThread(self, [](AdsManager& m) {
            m.setOverlay(false);
            m.RequestInterstitialAds();
        });
    });
}

// Nothing is hooked to the ad's closing; showRewarded schedules the next request itself. On
// failure the previously held ad stays in place.
void AdsManager::RequestRewardedAds() {
    Ref<AdsManager> self(this);
    engine::ads::RewardedAd::load(
        RewardedVideoAdID, [self](std::shared_ptr<engine::ads::RewardedAd> ad, const std::string& error) {
            onMainThread(self, [ad, error](AdsManager& m) {
                if (!ad) {
                    Log::error("Failed to load Rewarded Video: " + error);
                    return;
                }
                m.rewardedVideoAd = ad;
            });
        });
}

// --- rewarded offers -----------------------------------------------------------------------------------

bool AdsManager::isAdRewardedVideoAvailable() {
    return !withoutAds && rewardedVideoAd && rewardedVideoAd->canShowAd();
}

void AdsManager::subscribe(engine::Component* owner, std::function<void()> adCallback) {
    if (!adCallback) {
        Log::warning("AdsManager: an empty grant was handed over and is ignored");
        return;
    }
    if (!owner) {
        OnAdCompleted.add(std::move(adCallback));
        return;
    }
    Ref<engine::Component> alive(owner);
    OnAdCompleted.add([alive, grant = std::move(adCallback)] {
        if (alive)
            grant();
        else
            Log::info("AdsManager: skipped the grant of a component that no longer exists");
    });
}

void AdsManager::ShowRewardedAD(std::function<void()> adCallback) {
    ShowRewardedAD(nullptr, std::move(adCallback));
}

// The grant is subscribed before the player has agreed to anything. The pause lasts until
// CloseConfirmPanel or NormalTimeScale sets the time scale back to 1.
void AdsManager::ShowRewardedAD(engine::Component* owner, std::function<void()> adCallback) {
    subscribe(owner, std::move(adCallback));
    setActive(ConFIRMpANEL, true, "ConFIRMpANEL");
    engine::Time::setTimeScale(0.0f);
}

void AdsManager::ConFirmVideoAd() {
    if (isAdRewardedVideoAvailable()) {
        showRewarded(true);
        return;
    }
    // The offer has nothing to show: it ends as a refused one does, and the player is told why.
    offerFailed("its confirm panel found no rewarded ad");
    CloseConfirmPanel();
    MeesageInPanel();
}

void AdsManager::ShowRewardedDirect(std::function<void()> adCallback) {
    ShowRewardedDirect(nullptr, std::move(adCallback));
}

void AdsManager::ShowRewardedDirect(engine::Component* owner, std::function<void()> adCallback) {
    subscribe(owner, std::move(adCallback));
    if (isAdRewardedVideoAvailable())
        showRewarded(false);
    else
        offerFailed("no rewarded ad could be shown for it");
}

void AdsManager::offerFailed(const char* why) {
    Log::warning("No rewarded ad available.");
    if (OnAdCompleted.dropWaiting() > 0)
        Log::info(std::string("AdsManager: dropped the grant of an offer: ") + why);
}

void AdsManager::showRewarded(bool fromConfirmPanel) {
    const int show = ++lastShow_;
    OnAdCompleted.attach(show);
    Ref<AdsManager> self(this);
    auto closed = [self, show, fromConfirmPanel] {
        onMainThread(self, [show, fromConfirmPanel](AdsManager& m) {
            m.HandleRewardedClosed(show, fromConfirmPanel);
        });
    };
    rewardedVideoAd->setClosedHandler(closed);
    rewardedVideoAd->setFailedToShowHandler([closed](const std::string&) { closed(); });
    rewardedVideoAd->show(
        [self, show] { onMainThread(self, [show](AdsManager& m) { m.sentCallforReward(show); }); });
    invoke("RequestRewardedAds", 1.0f);
}

// On the main thread, in the frame after the SDK reported the reward.
void AdsManager::sentCallforReward(int show) {
    Log::info("User rewarded from Rewarded Video Ad.");
    OnAdCompleted.run(show);
    invoke("nullifyEvent", 1.0f);
}

// On the main thread, after the ad closed (after its reward, if it earned one) or failed to show.
void AdsManager::HandleRewardedClosed(int show, bool fromConfirmPanel) {
    if (OnAdCompleted.drop(show) > 0)
        Log::info("AdsManager: the rewarded ad closed before its end; the grant of its offer is dropped");
    // The offer is over: a confirm panel that is still open offers nothing any more.
    if (fromConfirmPanel && ConFIRMpANEL && ConFIRMpANEL->activeSelf()) CloseConfirmPanel();
}

void AdsManager::nullifyEvent() {
    OnAdCompleted.clear();
}

void AdsManager::CloseConfirmPanel() {
    if (OnAdCompleted.dropWaiting() > 0) Log::info("AdsManager: the offer was refused; its grant is dropped");
    setActive(ConFIRMpANEL, false, "ConFIRMpANEL");
    engine::Time::setTimeScale(1.0f);
}

// --- interstitials -------------------------------------------------------------------------------------

bool AdsManager::IsIntertitialAvaliable() {
    // A failed test has a side effect: it starts a load, so a later call may succeed. Callers
    // therefore need no request of their own.
    if (interstitialAd1 && interstitialAd1->canShowAd()) return true;
    RequestInterstitialAds();
    return false;
}

// Tests just that an ad is held, not that it can be shown; call IsIntertitialAvaliable first, as
// ShowAdInterstitial does.
void AdsManager::showadDirect() {
    if (interstitialAd1) interstitialAd1->show();
}

void AdsManager::sSowAdInterstitialDirect() {
    showadDirect();
}

// The overlay goes up before the availability test and comes down again at once if that fails;
// otherwise showInstAd takes it down.
void AdsManager::ShowAdInterstitial() {
    if (adsRemoved()) return;
    setOverlay(true);
    if (!IsIntertitialAvaliable()) {
        Log::warning("No interstitial ads available.");
        setOverlay(false);
        return;
    }
    startSequence(showInstAd());
}

// Real time is used so that the wait also ends while an offer has the time scale at 0. The ad is
// looked up after the wait, so one that loaded meanwhile is the one shown.
engine::Sequence AdsManager::showInstAd() {
    co_await engine::WaitForSecondsRealtime{2.0f};
    setOverlay(false);
    showadDirect();
}

// The app-open ad depends on the remote flag, but the next interstitial is requested either way.
void AdsManager::HandleInterstitialClosed() {
    if (showAppOpen) ShowAppOpenAd();
    setOverlay(false);
    RequestInterstitialAds();
}

// Unlike setActive, stays silent when the scene has no overlay, which is treated as optional.
void AdsManager::setOverlay(bool on) {
    if (adloadingImage) adloadingImage->setActive(on);
}

// --- app-open ads and banners --------------------------------------------------------------------------

void AdsManager::ShowAppOpenAd() {
    if (adsRemoved() || isLowEndDevice) return;
    if (appOpenAd) appOpenAd->show();
}

// Until the remote configuration has been activated the flag is false, so early calls show
// nothing.
void AdsManager::ShowAppOpenRemotely() {
    if (showAppOpen) ShowAppOpenAd();
}

// The left and right banners appear by themselves after the first closed app-open ad; before that
// they need an explicit show call.
void AdsManager::HandleAppOpenAdClosed() {
    RequestAppOpenAd();
    ShowSmartBanners();
}

// A missing banner is skipped, which covers a run where RequestBannerAds returned early because
// ads are removed. The flags prevent a second show call on a visible banner.
void AdsManager::ShowSmartBanners() {
    if (smartBannerTopLeft && !isLeftBannerShowing) {
        smartBannerTopLeft->show();
        isLeftBannerShowing = true;
    }
    if (smartBannerTopRight && !isRightBannerShowing) {
        smartBannerTopRight->show();
        isRightBannerShowing = true;
    }
}

void AdsManager::ShowRectBanner() {
    if (adsRemoved() || !rectBannerBottomLeft || isRectBannerShowing) return;
    rectBannerBottomLeft->show();
    isRectBannerShowing = true;
}

// Has no remove-ads check, so a banner already on screen can still be hidden after ads were
// removed during the run.
void AdsManager::HideRectBanner() {
    if (!rectBannerBottomLeft) return;
    rectBannerBottomLeft->hide();
    isRectBannerShowing = false;
}

void AdsManager::ShowBannerAdLeft() {
    if (adsRemoved() || !smartBannerTopLeft || isLeftBannerShowing) return;
    smartBannerTopLeft->show();
    isLeftBannerShowing = true;
}

void AdsManager::ShowBannerAdRight() {
    if (adsRemoved() || !smartBannerTopRight || isRightBannerShowing) return;
    smartBannerTopRight->show();
    isRightBannerShowing = true;
}

// Clearing the flags matters as much as hiding: the show methods return early while a flag is set.
void AdsManager::HideAllBanners() {
    isLeftBannerShowing = isRightBannerShowing = isRectBannerShowing = false;
    // Iterates over pointers to the members because a unique_ptr cannot be copied into an
    // initializer list.
    for (auto* banner : {&smartBannerTopLeft, &smartBannerTopRight, &rectBannerBottomLeft})
        if (*banner) (*banner)->hide();
}

void AdsManager::HideAllAdsExceptRewarded() {
    HideAllBanners();
}

// --- panels, time, first open --------------------------------------------------------------------------

void AdsManager::MeesageInPanel() {
    setActive(MessagePanel, true, "MessagePanel");
}

void AdsManager::AddREWARDEDTEXT(const std::string& st) {
    if (rewardtext_)
        rewardtext_->text = st;
    else
        Log::warning("AdsManager: rewardtext_ is not set");
}

// Swaps the confirm panel for the reward panel but leaves the time scale alone; resuming the game
// takes NormalTimeScale or CloseConfirmPanel.
void AdsManager::GetRewardAfter() {
    setActive(RewardPanel, true, "RewardPanel");
    setActive(ConFIRMpANEL, false, "ConFIRMpANEL");
}

void AdsManager::OnlYHideConfirm() {
    setActive(ConFIRMpANEL, false, "ConFIRMpANEL");
}

void AdsManager::NormalTimeScale() {
    engine::Time::setTimeScale(1.0f);
}

// A missing key counts as a first open, just like a stored 0.
bool AdsManager::isFirstOpen() {
    return engine::Settings::getInt(StoredKeys::firstopen, 0) == 0;
}

void AdsManager::setFirstOpenFalse() {
    engine::Settings::setInt(StoredKeys::firstopen, 1);
}

// Polled once a second from start, so the picture follows the connection in both directions.
void AdsManager::InterntIsNotAvailable() {
    if (InterIsNotAvailImg) InterIsNotAvailImg->setActive(!engine::Device::internetReachable());
}

// --- analytics and remote configuration ----------------------------------------------------------------

void AdsManager::InitializeAnalytics() {
    using engine::analytics::App;
    Ref<AdsManager> self(this);
    // The continuation runs on the main thread, so it may use the service directly. Any failure
    // ends the chain here: the remote configuration is not fetched and showAppOpen keeps its
    // default of false.
    App::checkAndFixDependencies().continueWithOnMainThread(
        [self](const engine::analytics::Task<App::DependencyStatus>& task) {
            if (task.isFaulted()) {
                Log::error(task.error());
                return;
            }
            if (task.result() != App::DependencyStatus::Available) {
                Log::error("Could not initialize the analytics service: " + task.error());
                return;
            }
            // The service may have been destroyed while the dependency check was running.
            if (!task.isCompleted() || !self) return;
            Log::info("Analytics service initialized successfully.");
            (void)App::defaultInstance();
            engine::analytics::Analytics::setAnalyticsCollectionEnabled(true);
            self->FetchRemoteConfig();
            Log::info("RemoteConfig.");
        });
}

void AdsManager::FetchRemoteConfig() {
    using engine::analytics::RemoteConfig;
    using engine::analytics::Task;
    Ref<AdsManager> self(this);
    // A failed or cancelled fetch still goes on to activation: the flag is read from whatever the
    // service then holds.
    RemoteConfig::defaultInstance().fetchAsync(0.0).continueWithOnMainThread([self](const Task<bool>&) {
        try {
            RemoteConfig::defaultInstance().activateAsync().continueWithOnMainThread(
                [self](const Task<bool>&) {
                    if (!self) return;
                    // Read after activation, because fetched values do not take effect before it.
                    self->showAppOpen = RemoteConfig::defaultInstance().getBoolean(self->remoteStringName);
                    Log::info(std::string("Remote Config showAppOpen: ") +
                              (self->showAppOpen ? "True" : "False"));
                });
        } catch (const std::exception& e) {
            Log::error(std::string("Remote Config Fetch failed: ") + e.what());
        }
    });
}

// An exception from the analytics call is logged and swallowed, so a failed event does not
// interrupt the caller.
void AdsManager::LogEvent(const std::string& name) {
    if (adsType != AdsType::LiveAds) return;
    try {
        engine::analytics::Analytics::logEvent(ReplaceSpacesWithUnderscores(name));
    } catch (const std::exception& e) {
        Log::info(std::string("Exception Generated") + e.what());
    }
}

// Works on a copy and replaces only the space character: "Level 3 Won" becomes "Level_3_Won",
// while tabs and hyphens stay.
std::string AdsManager::ReplaceSpacesWithUnderscores(const std::string& inputString) {
    std::string out = inputString;
    std::replace(out.begin(), out.end(), ' ', '_');
    return out;
}

// Bypasses what LogEvent adds: it also sends in TestAds mode, passes the names unchanged and lets
// exceptions through.
void AdsManager::LogAnalyticsEvent(const std::string& eventName, const std::string& parameterName,
                                   const std::string& parameterValue) {
    engine::analytics::Analytics::logEvent(eventName, parameterName, parameterValue);
}
