#pragma once
#include "engine/ads/AdFormat.h"
#include "engine/ads/AdNetwork.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace engine::ads {

// What the app-open, interstitial and rewarded ads of the stand-in share: an ad loaded for a unit
// identifier that can be shown once over the game (through AdDisplay). Its events run on the SDK's
// worker thread; each format makes public the part it offers.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    const std::string& unitId() const { return unitId_; }

protected:
    FullScreenAd(AdFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}

    // Requests an ad of the format; `done` gets the new ad, or null and the error message. Ad befriends
    // this class so that only a fill makes one.
    template <class Ad>
    static void load(AdFormat format, const std::string& unitId,
                     std::function<void(std::shared_ptr<Ad>, const std::string&)> done) {
        AdNetwork::request(format, unitId, [done = std::move(done), unitId](const std::string& error) {
            if (done) done(error.empty() ? std::shared_ptr<Ad>(new Ad(unitId)) : nullptr, error);
        });
    }

    // True until the ad has been shown.
    bool canShow() const;
    // Puts the ad on screen; returns "" when shown, else why it cannot be. onEarned (rewarded ads)
    // runs on the worker when the ad reaches its end.
    std::string present(std::function<void()> onEarned);
    void setClosedHandler(std::function<void()> handler);
    void setFailedToShowHandler(std::function<void(const std::string&)> handler);
    // Raises the failed-to-show event on the worker.
    void failToShow(const std::string& message);

private:
    AdFormat format_;
    std::string unitId_;
    mutable std::mutex mutex_;
    bool shown_ = false;
    std::function<void()> onClosed_;
    std::function<void(const std::string&)> onFailedToShow_;
};

} // namespace engine::ads
