#include "engine/ui/Graphic.h"

#include "engine/core/DrivenValue.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
const Graphic& graphic(const Component& c) {
    return static_cast<const Graphic&>(c);
}
Graphic& graphic(Component& c) {
    return static_cast<Graphic&>(c);
}
// Tweens and animation clips fade and tint graphics by these.
const bool drivenValuesAdded = [] {
    DrivenValue::add({"Color", DrivenValue::isA<Graphic>,
                      [](const Component& c) { return graphic(c).color.vec(); },
                      [](Component& c, const glm::vec4& v) {
                          graphic(c).color = {v.x, v.y, v.z, v.w};
                      }});
    DrivenValue::add({"Alpha", DrivenValue::isA<Graphic>,
                      [](const Component& c) { return glm::vec4(graphic(c).color.a, 0.0f, 0.0f, 0.0f); },
                      [](Component& c, const glm::vec4& v) { graphic(c).color.a = v.x; }});
    return true;
}();
} // namespace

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
