#include "engine/ui/Canvas.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "engine/render/LiveSet.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_COMPONENT(Canvas);

void Canvas::fields(Fields& f) {
    f("referenceResolution", referenceResolution);
    f("matchWidthOrHeight", matchWidthOrHeight);
    f("sortingOrder", sortingOrder);
}

void Canvas::onEnable() {
    LiveSet<Canvas>::add(this);
}
void Canvas::onDisable() {
    LiveSet<Canvas>::remove(this);
}

float Canvas::scaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
    // A zero or negative size has no usable logarithm or ratio, so the scale falls back to 1.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float lw = std::log2(screen.x / reference.x);
    const float lh = std::log2(screen.y / reference.y);
    const float m = std::clamp(match, 0.0f, 1.0f);
    // Blending exponents makes opposite ratios cancel out. A 2560x720 screen against 1280x720
    // gives lw = 1 and lh = 0; a match of 0.5 yields 2^0.5, about 1.41.
    return std::pow(2.0f, lw + (lh - lw) * m);
}

float Canvas::scaleFactor() const {
    return scaleFor(glm::vec2(Input::screenSize()), referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::size() const {
    return glm::vec2(Input::screenSize()) / scaleFactor();
}

const std::vector<Canvas*>& Canvas::live() {
    return LiveSet<Canvas>::items();
}

std::vector<Canvas*> Canvas::active() {
    std::vector<Canvas*> out = live();
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

} // namespace engine
