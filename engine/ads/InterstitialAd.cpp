/*
 * Passes loading and showing on to the shared base; a refused show reaches the owner through the
 * failed-to-show handler, not a return value.
 */
#include "engine/ads/InterstitialAd.h"

namespace engine::ads {

void InterstitialAd::load(const std::string& unitId, LoadCallback done) {
    FullScreenAd::load<InterstitialAd>(AdFormat::Interstitial, unitId, std::move(done));
}

void InterstitialAd::show() {
    if (std::string why = present(nullptr); !why.empty()) failToShow(why);
}

} // namespace engine::ads
