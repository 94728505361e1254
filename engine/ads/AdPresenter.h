#pragma once
#include "engine/core/Ref.h"

#include <cstddef>

namespace engine {
class Object;
class Text;
class Button;
} // namespace engine

namespace engine::ads {

// Shows what the ads stand-in has on screen with the engine's widgets: a full-screen ad as a canvas
// above everything ("AdOverlay", kept across scene loads) that swallows touches, with its close
// control "AdOverlay/Close" once it is available; loaded banners in their corners ("AdBanners").
class AdPresenter {
public:
    // Advances the shown ad by the frame's real time (it goes on while the game is held behind it).
    void beginFrame(double realDelta);

    static constexpr int kSortingOrder = 30000;

private:
    void syncOverlay();
    void syncBanners();
    Ref<Object> overlay_;
    Ref<Text> overlayText_;
    Ref<Button> close_;
    Ref<Object> banners_;
    size_t bannerSignature_ = 0;
};

} // namespace engine::ads
