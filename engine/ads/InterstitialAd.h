#pragma once
#include "engine/ads/FullScreenAd.h"

namespace engine::ads {

// A full-screen interstitial ad of the stand-in. Its close control comes after
// AdDisplay::kCloseDelaySeconds. Events run on the SDK's worker thread.
class InterstitialAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, const std::string& error)>;

    // Loads an ad for the unit with a fresh request; `done` runs on the worker thread with the ad, or
    // with null and the load error's message.
    static void load(const std::string& unitId, LoadCallback done);

    // True until the ad has been shown.
    bool canShowAd() const { return canShow(); }
    // Shows the ad over the game; raises the failed-to-show event when it cannot (already shown,
    // or another full-screen ad is on screen).
    void show();

    using FullScreenAd::setClosedHandler;
    using FullScreenAd::setFailedToShowHandler;

private:
    friend class FullScreenAd;
    explicit InterstitialAd(std::string unitId) : FullScreenAd(AdFormat::Interstitial, std::move(unitId)) {}
};

} // namespace engine::ads
