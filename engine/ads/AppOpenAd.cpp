/*
 * Requests app-open ads through the loader shared by full-screen ads and presents them without an
 * earned callback, logging the reason when presenting is refused.
 */
#include "engine/ads/AppOpenAd.h"

#include "engine/core/Log.h"

namespace engine::ads {

void AppOpenAd::load(const std::string& unitId, LoadCallback done) {
    FullScreenAd::load<AppOpenAd>(AdFormat::AppOpen, unitId, std::move(done));
}

void AppOpenAd::show() {
    if (std::string why = present(nullptr); !why.empty())
        Log::warning("ads: app-open ad \"" + unitId() + "\" cannot be shown: " + why);
}

} // namespace engine::ads
