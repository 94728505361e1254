#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

namespace engine {

class Canvas;

// Placement of a widget inside its parent's rectangle: anchors (fractions of the parent), a pivot
// (fraction of itself), a size added to the anchors' span and an offset of the pivot from the anchors.
class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 anchoredPosition{0.0f};

    void fields(Fields& f) override;

    // In canvas units from the canvas's bottom-left corner; a canvas covers its whole size.
    UiRect rect() const;
    // The same, given the rect of its parent (for walks down a canvas that carry it along).
    UiRect rectIn(const UiRect& parent) const;
    // In screen pixels from the bottom-left corner.
    UiRect screenRect() const;
    // The nearest canvas at or above this object.
    Canvas* canvas() const;

    // Stretches over the whole parent.
    void stretch();
};

inline UiRect RectTransform::rectIn(const UiRect& parentRect) const {
    const glm::vec2 pmin = parentRect.min(), psize = parentRect.size();
    const glm::vec2 aMin = pmin + anchorMin * psize;
    const glm::vec2 aMax = pmin + anchorMax * psize;
    const glm::vec2 size = (aMax - aMin) + sizeDelta;
    const glm::vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    const glm::vec2 origin = pivotPos - size * pivot;
    return {origin.x, origin.y, size.x, size.y};
}

} // namespace engine
