#pragma once
#include "AdPkg/AdsType.h"
#include "AdPkg/RewardGrants.h"

#include "engine/ads/AppOpenAd.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardedAd.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Object;
class Text;
} // namespace engine

// The game's one ads service, kept across scene loads (the first copy wins). It starts the ads SDK
// and the analytics and remote-config service, keeps one ad of each format loaded, shows them with the
// shared offer panels and runs the grants of reward offers when a reward is earned.
//
// Reward offers everywhere follow one pattern:
//   if (ads.isAdRewardedVideoAvailable()) ads.ShowRewardedAD(this, [this] { Grant(); });
//   else if (ads.IsIntertitialAvaliable()) { ads.showadDirect(); Grant(); }
//   else ads.MeesageInPanel();
// A grant belongs to its offer: it runs when the offer's rewarded ad earns its reward, and is dropped
// when the offer is refused or fails (no ad to show, the ad closed before its end). Hand over the
// component that owns the grant: a grant whose owner has been destroyed in the meantime is skipped.
class AdsManager : public engine::Behaviour {
public:
    static inline engine::Ref<AdsManager> instance;

    // Settings (scene).
    AdsType adsType = AdsType::TestAds;
    bool withoutAds = false; // rewarded ads count as unavailable
    std::string remoteStringName;
    std::string AppOpenAdID;
    std::string InterstitialAdID;
    std::string BannerAdIDLeft;
    std::string BannerAdIDRight;
    std::string RectBannerAdID;
    std::string RewardedVideoAdID;
    engine::Ref<engine::Object> adloadingImage;     // overlay while an interstitial is prepared
    engine::Ref<engine::Object> InterIsNotAvailImg; // no-internet picture
    std::string RemoveADPlayerPrefKey;              // stored string key; "true" removes ads
    engine::Ref<engine::Object> MessagePanel;       // no-ad message
    engine::Ref<engine::Object> RewardPanel;
    engine::Ref<engine::Text> rewardtext_;
    engine::Ref<engine::Object> ConFIRMpANEL; // confirm panel of a rewarded offer

    // Held ads (main thread only).
    std::shared_ptr<engine::ads::InterstitialAd> interstitialAd1;
    std::unique_ptr<engine::ads::BannerView> smartBannerTopLeft;
    std::unique_ptr<engine::ads::BannerView> smartBannerTopRight;
    std::unique_ptr<engine::ads::BannerView> rectBannerBottomLeft;
    std::shared_ptr<engine::ads::RewardedAd> rewardedVideoAd;
    std::shared_ptr<engine::ads::AppOpenAd> appOpenAd;

    bool isLowEndDevice = false; // under 1100 MB of memory: no app-open ads
    // Grants of pending reward offers, in the order they were handed over; emptied 1 s of game time
    // after each earned reward as well.
    RewardGrants OnAdCompleted;
    bool isRectBannerShowing = false;
    bool showAppOpen = false; // the remote flag: an app-open ad follows every closed interstitial
    bool isLeftBannerShowing = false;
    bool isRightBannerShowing = false;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void awake() override;
    void start() override;

    // Rewarded offers.
    bool isAdRewardedVideoAvailable();
    // Subscribes the grant, opens the confirm panel and pauses (time scale 0); the panel's yes control
    // shows the ad (ConFirmVideoAd), its no control refuses the offer (CloseConfirmPanel). When the ad
    // closes, a confirm panel that its grant left open is closed as well (time scale 1).
    void ShowRewardedAD(std::function<void()> adCallback);
    void ShowRewardedAD(engine::Component* owner, std::function<void()> adCallback);
    void ConFirmVideoAd();
    void CloseConfirmPanel();
    // Subscribes the grant and shows the rewarded ad at once, without panel or pause; without an ad to
    // show the offer fails at once (its grant is dropped).
    void ShowRewardedDirect(std::function<void()> adCallback);
    void ShowRewardedDirect(engine::Component* owner, std::function<void()> adCallback);

    // Interstitials.
    // True when a held interstitial can show; otherwise asks for a new one.
    bool IsIntertitialAvaliable();
    void showadDirect();
    void sSowAdInterstitialDirect();
    // Loading overlay, 2 s of real time, then the interstitial (not when ads are removed).
    void ShowAdInterstitial();

    // App-open ads and banners.
    void ShowAppOpenAd();
    void ShowAppOpenRemotely();
    void ShowRectBanner();
    void HideRectBanner();
    void ShowBannerAdLeft();
    void ShowBannerAdRight();
    void HideAllBanners();
    void HideAllAdsExceptRewarded();

    // Panels and time.
    void MeesageInPanel();
    void AddREWARDEDTEXT(const std::string& st);
    void GetRewardAfter();
    void OnlYHideConfirm();
    void NormalTimeScale();

    // First open.
    bool isFirstOpen();
    void setFirstOpenFalse();

    // Analytics and remote configuration.
    void InitializeAnalytics();
    void FetchRemoteConfig();
    // Logs the event (spaces turned into underscores) in LiveAds mode only.
    void LogEvent(const std::string& name);
    static std::string ReplaceSpacesWithUnderscores(const std::string& inputString);
    void LogAnalyticsEvent(const std::string& eventName, const std::string& parameterName,
                           const std::string& parameterValue);

    // Requests, also called by name after delays.
    void InitializeMobileAds();
    void RequestAllAds();
    void RequestAppOpenAd();
    void RequestBannerAds();
    void RequestInterstitialAds();
    void RequestRewardedAds();
    void InterntIsNotAvailable();
    void nullifyEvent();

private:
    bool adsRemoved() const;
    void subscribe(engine::Component* owner, std::function<void()> adCallback);
    void showRewarded(bool fromConfirmPanel);
    void offerFailed(const char* why);
    void sentCallforReward(int show);
    void HandleRewardedClosed(int show, bool fromConfirmPanel);
    void RegisterEventHandlers(const std::shared_ptr<engine::ads::InterstitialAd>& ad);
    void HandleInterstitialClosed();
    void HandleAppOpenAdClosed();
    void ShowSmartBanners();
    void setOverlay(bool on);
    engine::Sequence showInstAd();
    // Runs an SDK callback's work on the main thread, while this service still exists.
    static void onMainThread(engine::Ref<AdsManager> self, std::function<void(AdsManager&)> action);

    int lastShow_ = 0; // numbers the rewarded shows, which their grants go with
};
