/*
 * Keeps the full-screen ad and the banners in the ads state of the current engine, under one
 * mutex. An ad enters through present(), ages in advance() and leaves through close(). Its
 * callbacks are moved out of the state and posted to the network's worker after the lock is
 * released, so none of them runs while the lock is held.
 */
#include "engine/ads/AdDisplay.h"

#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdsSdk.h"

#include <algorithm>
#include <mutex>

namespace engine::ads {

namespace {

// Summed frame times drift; a moment counts as reached within this margin.
constexpr double kEpsilon = 1e-6;

using Shown = AdsSdk::Shown;
using State = AdsSdk::Display;

State& state() {
    return AdsSdk::current().display;
}

// The caller must hold the lock, and the pointer lasts only until the list of banners changes.
AdDisplay::Banner* findBanner(State& s, int id) {
    auto it = std::find_if(s.banners.begin(), s.banners.end(), [id](const auto& b) { return b.id == id; });
    return it == s.banners.end() ? nullptr : &*it;
}

} // namespace

std::optional<AdDisplay::Overlay> AdDisplay::current() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.shown) return std::nullopt;
    return s.shown->overlay;
}

std::vector<AdDisplay::Banner> AdDisplay::banners() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.banners;
}

void AdDisplay::advance(double realDt) {
    std::function<void()> earned;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        if (!s.shown) return;
        Overlay& o = s.shown->overlay;
        // A negative frame time counts as zero, so the ad never grows younger.
        o.secondsShown += std::max(realDt, 0.0);
        if (o.format != AdFormat::Rewarded) {
            // The margin matters when, say, 180 frames of 1/60 s add up to a hair under 3 s: the
            // control still appears on that frame.
            o.closeAvailable = o.secondsShown + kEpsilon >= kCloseDelaySeconds;
        } else if (!o.rewardEarned && o.secondsShown + kEpsilon >= kRewardedLengthSeconds) {
            o.rewardEarned = true;
            earned = std::move(s.shown->onEarned);
        }
    }
    if (earned) AdNetwork::post(std::move(earned));
}

bool AdDisplay::close() {
    // Stays empty when there is nothing to close.
    std::optional<Shown> closed; // taken off the screen; its callbacks are released outside the lock
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        if (!s.shown || !s.shown->overlay.closeAvailable) return false;
        closed.swap(s.shown);
    }
    if (closed->onClosed) AdNetwork::post(std::move(closed->onClosed));
    return true;
}

bool AdDisplay::present(AdFormat format, std::string unitId, std::function<void()> onEarned,
                        std::function<void()> onClosed) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.shown) return false;
    // A rewarded ad can be closed from the start; the other formats wait for advance() to allow
    // it.
    Overlay overlay{format, std::move(unitId), 0, format == AdFormat::Rewarded, false};
    s.shown = Shown{std::move(overlay), std::move(onEarned), std::move(onClosed)};
    return true;
}

int AdDisplay::addBanner(std::string unitId, BannerView::Size size, BannerView::Position position) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextBannerId++;
    // A new banner is wanted on screen but has no ad yet, so it stays undrawn until
    // setBannerLoaded().
    s.banners.push_back({id, std::move(unitId), size, position, false, true});
    return id;
}

void AdDisplay::setBannerLoaded(int id) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // An id no longer in the list is ignored, so an ad that arrives after its banner was removed
    // does no harm.
    if (Banner* b = findBanner(s, id)) b->loaded = true;
}

void AdDisplay::setBannerShown(int id, bool shown) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (Banner* b = findBanner(s, id)) b->shown = shown;
}

void AdDisplay::removeBanner(int id) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.banners, [id](const Banner& b) { return b.id == id; });
}

} // namespace engine::ads
