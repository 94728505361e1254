/*
 * Holds the one-time showing and the event handlers shared by full-screen ads. present() hands the
 * ad to AdDisplay, and handlers are copied under the mutex but called outside it, so they may call
 * back into the ad.
 */
#include "engine/ads/FullScreenAd.h"

#include "engine/ads/AdDisplay.h"

namespace engine::ads {

bool FullScreenAd::canShow() const {
    std::lock_guard lock(mutex_);
    return !shown_;
}

std::string FullScreenAd::present(std::function<void()> onEarned) {
    std::lock_guard lock(mutex_);
    if (shown_) return "The ad has already been shown.";
    // The closed callback owns a reference, keeping the ad alive while on screen even if the
    // caller drops it. The ad must therefore be held by a shared_ptr.
    auto self = shared_from_this();
    if (!AdDisplay::present(format_, unitId_, std::move(onEarned), [self] {
            std::function<void()> handler;
            {
                std::lock_guard lock(self->mutex_);
                handler = self->onClosed_;
            }
            if (handler) handler();
        }))
        return "Another full-screen ad is already showing.";
    // Set only on success, so an ad refused because another is showing can be tried again.
    shown_ = true;
    return "";
}

void FullScreenAd::setClosedHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    onClosed_ = std::move(handler);
}

void FullScreenAd::setFailedToShowHandler(std::function<void(const std::string&)> handler) {
    std::lock_guard lock(mutex_);
    onFailedToShow_ = std::move(handler);
}

void FullScreenAd::failToShow(const std::string& message) {
    AdNetwork::post([self = shared_from_this(), message] {
        std::function<void(const std::string&)> handler;
        {
            std::lock_guard lock(self->mutex_);
            handler = self->onFailedToShow_;
        }
        if (handler) handler(message);
    });
}

} // namespace engine::ads
