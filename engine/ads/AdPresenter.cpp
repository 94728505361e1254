#include "engine/ads/AdPresenter.h"

#include "engine/ads/AdDisplay.h"
#include "engine/ads/CallbackWorker.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <functional>

namespace engine::ads {

namespace {
// With anchors {0, 0} to {1, 1} a size of {0, 0} fills the parent; with both anchors equal, size
// is the widget's own extent, such as 150 by 70 for the close control.
Object* widget(const char* name, Object* parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
               glm::vec2 size, glm::vec2 pos) {
    Object* o = Object::create(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    return o;
}

Object* canvas(const char* name, int order) {
    Object* root = Object::create(name);
    Object::dontDestroyOnLoad(root);
    root->setLayer(5);
    auto* c = root->addComponent<Canvas>();
    c->sortingOrder = order;
    c->showsAds = true;
    root->addComponent<RectTransform>();
    return root;
}

const char* formatName(AdFormat f) {
    switch (f) {
    case AdFormat::AppOpen:
        return "App-open ad";
    case AdFormat::Interstitial:
        return "Interstitial ad";
    case AdFormat::Rewarded:
        return "Rewarded ad";
    case AdFormat::Banner:
        return "Banner";
    }
    return "Ad";
}
} // namespace

void AdPresenter::beginFrame(double realDelta) {
    // What the services' workers owe by now reaches the main-thread queue before it runs.
    CallbackWorker::advance(Time::realtimeSinceStartup());
    AdDisplay::advance(realDelta);
    syncOverlay();
    syncBanners();
}

void AdPresenter::syncOverlay() {
    const auto shown = AdDisplay::current();
    if (!shown) {
        if (overlay_) Object::destroy(overlay_.get());
        overlay_ = nullptr;
        return;
    }
    if (!overlay_) {
        Object* root = canvas("AdOverlay", kSortingOrder);
        Object* shade = widget("Shade", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // Opaque, as an ad covers the game: nothing beneath it is drawn.
        shade->addComponent<Image>()->color = Color(0.05f, 0.06f, 0.1f, 1.0f);
        Object* label = widget("Label", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 200}, {0, 40});
        auto* text = label->addComponent<Text>();
        text->fontSize = 44;
        text->color = Color::white();
        Object* close = widget("Close", root, {1, 1}, {1, 1}, {1, 1}, {150, 70}, {-24, -24});
        auto* img = close->addComponent<Image>();
        img->sprite = "rounded";
        img->color = Color(0.9f, 0.9f, 0.9f, 1);
        Object* x = widget("Label", close, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* xt = x->addComponent<Text>();
        xt->text = "Close";
        xt->color = Color::black();
        auto* button = close->addComponent<Button>();
        button->onClick.addListener([] { AdDisplay::close(); });
        overlay_ = root;
        overlayText_ = text;
        close_ = button;
    }
    if (overlayText_) {
        std::string t = std::string(formatName(shown->format)) + "\n" + shown->unitId;
        if (shown->format == AdFormat::Rewarded) {
            const double left = std::max(0.0, AdDisplay::kRewardedLengthSeconds - shown->secondsShown);
            t += shown->rewardEarned
                     ? "\nReward earned"
                     : "\nReward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
        }
        overlayText_->text = t;
    }
    if (close_) close_->interactable = shown->closeAvailable;
}

void AdPresenter::syncBanners() {
    const auto list = AdDisplay::banners();
    size_t signature = list.size();
    for (const auto& b : list)
        signature = signature * 31 + std::hash<int>{}(b.id) * 7 + (b.loaded && b.shown ? 1 : 0);
    if (signature == bannerSignature_ && (banners_ || list.empty())) return;
    bannerSignature_ = signature;
    if (banners_) Object::destroy(banners_.get());
    banners_ = nullptr;
    if (list.empty()) return;
    Object* root = canvas("AdBanners", kSortingOrder - 1);
    for (const auto& b : list) {
        if (!b.loaded || !b.shown) continue;
        const bool rect = b.size == BannerView::Size::MediumRectangle;
        const glm::vec2 size = rect ? glm::vec2(300, 250) : glm::vec2(320, 50);
        glm::vec2 corner{0, 1};
        if (b.position == BannerView::Position::TopRight) corner = {1, 1};
        if (b.position == BannerView::Position::BottomLeft) corner = {0, 0};
        Object* o = widget("Banner", root, corner, corner, corner, size, {0, 0});
        auto* img = o->addComponent<Image>();
        img->color = Color(0.95f, 0.85f, 0.3f, 1.0f); // opaque: what it covers is not drawn
        img->raycastTarget = false;
        Object* l = widget("Label", o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* t = l->addComponent<Text>();
        t->text = rect ? "Ad (rectangle)" : "Ad";
        t->fontSize = 22;
        t->color = Color::black();
    }
    banners_ = root;
}

} // namespace engine::ads
