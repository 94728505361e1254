/*
 * Gives widgets their shared fields, rect lookup and final colour.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::fields(Fields& f) {
    f("color", color);
    f("raycastTarget", raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    return object().getComponent<RectTransform>();
}

Color Graphic::drawColor() const {
    Color c = color;
    // Looks at the Button on this same object, and only if it targets this graphic. Channels
    // multiply: red 0.5 under a tint of 0.78 draws as 0.39.
    if (auto* b = object().getComponent<Button>(); b && b->targetGraphic.get() == this) {
        const Color t = b->tint();
        c = Color(c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a);
    }
    return c;
}

} // namespace engine
