#pragma once
#include "engine/core/BoundEvent.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerTarget.h"

#include <functional>
#include <vector>

namespace engine {

class RectTransform;

// A horizontal slider. Its fill stretches to the value; dragging sets the value from the touch.
// onValueChanged bindings without an argument of their own receive the new value.
class Slider : public PointerTarget {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    BoundEvent onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    void fields(Fields& f) override;
    void start() override;

    float value() const { return value_; }
    void setValue(float v); // notifies
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void addListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }

    void pointerDown(glm::vec2 p) override;
    void pointerDrag(glm::vec2 p) override;

private:
    void applyVisuals();
    float clampValue(float v) const;
    float value_ = 0.0f;
    std::vector<std::function<void(float)>> listeners_;
};

} // namespace engine
