/*
 * Ties a banner entry in AdDisplay to this object's lifetime and forwards calls by its id, where 0
 * marks a destroyed view.
 */
#include "engine/ads/BannerView.h"

#include "engine/ads/AdDisplay.h"
#include "engine/ads/AdNetwork.h"

namespace engine::ads {

BannerView::BannerView(std::string unitId, Size size, Position position)
    : unitId_(unitId), id_(AdDisplay::addBanner(std::move(unitId), size, position)) {}

BannerView::~BannerView() {
    destroy();
}

void BannerView::loadAd() {
    if (id_ == 0) return;
    // Captures the id rather than the view, because the completion may run on the worker after the
    // view is gone.
    AdNetwork::request(AdFormat::Banner, unitId_, [id = id_](const std::string& error) {
        if (error.empty()) AdDisplay::setBannerLoaded(id);
    });
}

void BannerView::show() {
    AdDisplay::setBannerShown(id_, true);
}

void BannerView::hide() {
    AdDisplay::setBannerShown(id_, false);
}

void BannerView::destroy() {
    AdDisplay::removeBanner(id_);
    id_ = 0;
}

} // namespace engine::ads
