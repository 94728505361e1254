#pragma once
#include "engine/ads/FullScreenAd.h"

namespace engine::ads {

// A full-screen rewarded ad of the stand-in. Its close control is always there; the reward is earned
// only when the ad has played to its end (AdDisplay::kRewardedLengthSeconds).
class RewardedAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const std::string& error)>;

    // Loads an ad for the unit with a fresh request; `done` runs on the worker thread with the ad, or
    // with null and the load error's message.
    static void load(const std::string& unitId, LoadCallback done);

    // True until the ad has been shown.
    bool canShowAd() const { return canShow(); }
    // Shows the ad over the game; onUserEarnedReward runs once on the worker thread when the user has
    // watched it to the end, never when it is closed early. When it cannot be shown (already shown, or
    // another full-screen ad is on screen) it logs a warning and raises the failed-to-show event.
    void show(std::function<void()> onUserEarnedReward);

    // Raised on the worker thread when the ad is closed, after the reward if it earned one.
    using FullScreenAd::setClosedHandler;
    using FullScreenAd::setFailedToShowHandler;

private:
    friend class FullScreenAd;
    explicit RewardedAd(std::string unitId) : FullScreenAd(AdFormat::Rewarded, std::move(unitId)) {}
};

} // namespace engine::ads
