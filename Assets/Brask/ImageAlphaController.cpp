/*
 * Remembers the image's alpha on enable, applies half of it, and writes the remembered value back
 * on disable. The dimmed_ flag pairs the two, so a disable with no dimming before it changes
 * nothing.
 */
#include "Brask/ImageAlphaController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

#include <sstream>

ENGINE_COMPONENT(ImageAlphaController);

namespace {
constexpr float kFactor = 0.5f;

std::string withAlpha(const char* text, float alpha) {
    std::ostringstream s;
    s << text << alpha;
    return s.str();
}
} // namespace

void ImageAlphaController::fields(engine::Fields& f) {
    f("targetImage", targetImage);
}

void ImageAlphaController::onEnable() {
    if (!targetImage) {
        engine::Log::warning("Target Image is not assigned. Please assign it in the Inspector.");
        return;
    }
    // Read before the write below, because the restore needs the undimmed value: 0.8 is saved, 0.4
    // is shown, and 0.8 comes back.
    originalAlpha = targetImage->alpha();
    targetImage->setAlpha(originalAlpha * kFactor);
    dimmed_ = true;
    engine::Log::info(withAlpha("Image alpha reduced to: ", targetImage->alpha()));
}

void ImageAlphaController::onDisable() {
    if (!targetImage || !dimmed_) return;
    targetImage->setAlpha(originalAlpha);
    dimmed_ = false;
    engine::Log::info(withAlpha("Image alpha restored to: ", targetImage->alpha()));
}
