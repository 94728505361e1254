#pragma once
#include <string>

namespace engine::ads {

// A banner of the ads SDK stand-in, at a corner of the screen. It is visible once loaded, until hidden;
// AdDisplay::banners() tells the presentation what to draw. Destroying it (or its destructor) removes it.
// Calls on a destroyed banner do nothing.
class BannerView {
public:
    enum class Size { Banner, MediumRectangle };
    enum class Position { TopLeft, TopRight, BottomLeft };

    BannerView(std::string unitId, Size size, Position position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // Asks the network for an ad with a fresh request; on fill the banner shows content (on the worker
    // thread, after the banner format's latency). A failed load keeps what the banner showed before.
    void loadAd();
    void show();
    void hide();
    void destroy();

    // The banner's entry in AdDisplay::banners() (0 once destroyed).
    int id() const { return id_; }

private:
    std::string unitId_;
    int id_;
};

} // namespace engine::ads
