#pragma once
#include "engine/ads/AdFormat.h"

#include <functional>
#include <string>

namespace engine::ads {

// The entry of the ads SDK stand-in: initialisation, the main-thread executor and the test unit
// identifiers. The simulated network is set up by AdNetwork::configure.
class MobileAds {
public:
    // Completion runs on the SDK's worker thread. Loads work also before it has completed.
    static void initialize(std::function<void()> onInitialized = {});
    // Queues an action for the main thread; it runs at the start of the next frame, also while the
    // time scale is 0. Safe from any thread, the SDK's callbacks included.
    static void runOnMainThread(std::function<void()> action);
    // The stand-in's test unit identifier of a format (the banners share one).
    static const std::string& testUnitId(AdFormat format);
};

} // namespace engine::ads
