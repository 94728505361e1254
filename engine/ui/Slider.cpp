/*
 * Maps a horizontal touch position to a value and shows that value through the fill and handle
 * anchors. Drags go through setValue, which clamps, updates the visuals and then notifies. Loading
 * writes value_ directly, so start clamps it and places the visuals without notifying.
 */
#include "engine/ui/Slider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_COMPONENT(Slider);

void Slider::fields(Fields& f) {
    f("interactable", interactable);
    f("minValue", minValue);
    f("maxValue", maxValue);
    f("wholeNumbers", wholeNumbers);
    f("value", value_);
    f("onValueChanged", onValueChanged);
    f("fillRect", fillRect);
    f("handleRect", handleRect);
}

void Slider::start() {
    value_ = clampValue(value_);
    applyVisuals();
}

float Slider::clampValue(float v) const {
    // std::clamp needs ordered bounds, so a slider whose minValue exceeds its maxValue still works
    // and runs in reverse.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it reads as 0.
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    applyVisuals();
}

void Slider::setValue(float v) {
    const float before = value_;
    setValueWithoutNotify(v);
    // Compares the clamped value, so dragging within one whole-number step or past an end stays
    // silent.
    if (value_ == before) return;
    onValueChanged.invoke(value_);
    for (auto& l : listeners_)
        l(value_);
}

void Slider::applyVisuals() {
    const float n = normalizedValue();
    // Only the right anchor moves, so the fill grows from its left anchor.
    if (fillRect) fillRect->anchorMax.x = n;
    if (handleRect) {
        handleRect->anchorMin.x = n;
        handleRect->anchorMax.x = n;
    }
}

void Slider::pointerDown(glm::vec2 p) {
    pointerDrag(p);
}

void Slider::pointerDrag(glm::vec2 p) {
    auto* rt = object().getComponent<RectTransform>();
    if (!rt || !interactable) return;
    const UiRect r = rt->rect();
    // With a rect from x = 100, 200 wide, a touch at 150 gives t = 0.25; on a 0 to 10 range that
    // is 2.5, rounded to 3 for whole numbers.
    const float t = r.width > 0 ? std::clamp((p.x - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
    setValue(minValue + (maxValue - minValue) * t);
}

} // namespace engine
