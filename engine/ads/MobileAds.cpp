#include "engine/ads/MobileAds.h"

#include "engine/ads/AdNetwork.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine::ads {

void MobileAds::initialize(std::function<void()> onInitialized) {
    Log::info("ads: SDK stand-in initialised");
    AdNetwork::post([done = std::move(onInitialized)] {
        if (done) done();
    });
}

void MobileAds::runOnMainThread(std::function<void()> action) {
    MainThread::enqueue(std::move(action));
}

const std::string& MobileAds::testUnitId(AdFormat format) {
    // Static, so the returned reference stays valid after the call.
    static const std::string appOpen = "parkour-test-unit/app-open";
    static const std::string banner = "parkour-test-unit/banner";
    static const std::string interstitial = "parkour-test-unit/interstitial";
    static const std::string rewarded = "parkour-test-unit/rewarded";
    switch (format) {
    case AdFormat::AppOpen:
        return appOpen;
    case AdFormat::Banner:
        return banner;
    case AdFormat::Interstitial:
        return interstitial;
    case AdFormat::Rewarded:
        return rewarded;
    }
    // Reached only by a value that no case names; it gives the function a valid reference to
    // return.
    return banner;
}

} // namespace engine::ads
