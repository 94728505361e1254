#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DrivenValue.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace engine {

ENGINE_COMPONENT(RectTransform);

namespace {
const RectTransform& rect(const Component& c) {
    return static_cast<const RectTransform&>(c);
}
RectTransform& rect(Component& c) {
    return static_cast<RectTransform&>(c);
}
// Tweens and animation clips move rect transforms by these.
const bool drivenValuesAdded = [] {
    DrivenValue::add({"AnchoredPosition", DrivenValue::isA<RectTransform>,
                      [](const Component& c) { return glm::vec4(rect(c).anchoredPosition, 0.0f, 0.0f); },
                      [](Component& c, const glm::vec4& v) { rect(c).anchoredPosition = glm::vec2(v); }});
    DrivenValue::add({"SizeDelta", DrivenValue::isA<RectTransform>,
                      [](const Component& c) { return glm::vec4(rect(c).sizeDelta, 0.0f, 0.0f); },
                      [](Component& c, const glm::vec4& v) { rect(c).sizeDelta = glm::vec2(v); }});
    return true;
}();
} // namespace

void RectTransform::fields(Fields& f) {
    f("anchorMin", anchorMin);
    f("anchorMax", anchorMax);
    f("pivot", pivot);
    f("sizeDelta", sizeDelta);
    f("anchoredPosition", anchoredPosition);
}

Canvas* RectTransform::canvas() const {
    return object().getComponentInParent<Canvas>();
}

UiRect RectTransform::rect() const {
    if (Canvas* own = object().getComponent<Canvas>()) {
        const glm::vec2 s = own->size();
        return {0, 0, s.x, s.y};
    }
    UiRect parentRect;
    if (Object* p = object().parent()) {
        if (auto* prt = p->getComponent<RectTransform>())
            parentRect = prt->rect();
        else if (Canvas* c = canvas())
            parentRect = {0, 0, c->size().x, c->size().y};
    }
    return rectIn(parentRect);
}

UiRect RectTransform::screenRect() const {
    const UiRect r = rect();
    const Canvas* c = canvas();
    const float s = c ? c->scaleFactor() : 1.0f;
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

// The pivot can stay as it is: with no extra size or offset it cancels out of the origin.
void RectTransform::stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    anchoredPosition = glm::vec2(0.0f);
}

} // namespace engine
