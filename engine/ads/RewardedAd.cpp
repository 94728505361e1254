#include "engine/ads/RewardedAd.h"

#include "engine/core/Log.h"

namespace engine::ads {

void RewardedAd::load(const std::string& unitId, LoadCallback done) {
    FullScreenAd::load<RewardedAd>(AdFormat::Rewarded, unitId, std::move(done));
}

void RewardedAd::show(std::function<void()> onUserEarnedReward) {
    if (std::string why = present(std::move(onUserEarnedReward)); !why.empty()) {
        Log::warning("ads: rewarded ad \"" + unitId() + "\" cannot be shown: " + why);
        failToShow(why);
    }
}

} // namespace engine::ads
