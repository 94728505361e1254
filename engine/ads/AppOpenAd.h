#pragma once
#include "engine/ads/FullScreenAd.h"

namespace engine::ads {

// A full-screen app-open ad of the stand-in. Its close control comes after
// AdDisplay::kCloseDelaySeconds; the closed event runs on the SDK's worker thread.
class AppOpenAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const std::string& error)>;

    // Loads an ad for the unit with a fresh request; `done` runs on the worker thread with the ad, or
    // with null and the load error's message.
    static void load(const std::string& unitId, LoadCallback done);

    // Shows the ad over the game; logs a warning when it cannot (already shown, or another full-screen
    // ad is on screen).
    void show();

    using FullScreenAd::setClosedHandler;

private:
    friend class FullScreenAd;
    explicit AppOpenAd(std::string unitId) : FullScreenAd(AdFormat::AppOpen, std::move(unitId)) {}
};

} // namespace engine::ads
