#pragma once
#include "engine/ads/AdFormat.h"
#include "engine/ads/BannerView.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::ads {

// What the ads SDK stand-in has on screen, for the presentation to draw: at most one full-screen ad
// (app-open, interstitial or rewarded) over the game, and the banners in their corners.
// The engine calls advance() every frame with the real frame time; the overlay's close control calls
// close(). Safe to use from any thread.
class AdDisplay {
public:
    // App-open and interstitial ads offer their close control after this many real seconds.
    static constexpr double kCloseDelaySeconds = 3.0;
    // A rewarded ad earns its reward when it has been watched this long; it can be closed at any time.
    static constexpr double kRewardedLengthSeconds = 5.0;

    struct Overlay {
        AdFormat format = AdFormat::Interstitial;
        std::string unitId;
        double secondsShown = 0; // real seconds
        bool closeAvailable = false;
        bool rewardEarned = false; // rewarded ads only
    };
    struct Banner {
        int id = 0;
        std::string unitId;
        BannerView::Size size = BannerView::Size::Banner;
        BannerView::Position position = BannerView::Position::TopLeft;
        bool loaded = false; // an ad has filled it
        bool shown = true;   // not hidden; it is drawn when loaded and shown
    };

    static std::optional<Overlay> current();
    // Every banner not destroyed, in the order of creation.
    static std::vector<Banner> banners();

    // Advances the shown ad by the real frame time: the close control of app-open and interstitial ads
    // becomes available, a rewarded ad that reaches its end earns its reward (once).
    static void advance(double realDt);
    // The close control: takes the full-screen ad off the screen and raises its closed event. Returns
    // false (and does nothing) when no ad is shown or its close control is not available yet.
    static bool close();

private:
    friend class FullScreenAd;
    friend class BannerView;

    // Puts a full-screen ad on the screen unless one is there already. onEarned (rewarded ads) and
    // onClosed run later on the SDK's worker thread.
    static bool present(AdFormat format, std::string unitId, std::function<void()> onEarned,
                        std::function<void()> onClosed);
    static int addBanner(std::string unitId, BannerView::Size size, BannerView::Position position);
    static void setBannerLoaded(int id);
    static void setBannerShown(int id, bool shown);
    static void removeBanner(int id);
};

} // namespace engine::ads
