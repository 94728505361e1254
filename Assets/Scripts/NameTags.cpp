#include "Scripts/NameTags.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <numeric>

ENGINE_COMPONENT(NameTags);

using engine::UiRect;

namespace {

// A widget over more than this part of the screen is a shade or a background, not something to read.
constexpr float kCoverShare = 0.4f;

bool meet(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// What of the object and those under it the interface draws: pictures and texts with something to show.
void collect(const engine::Object& o, const engine::Object& skip, float screenArea,
             std::vector<UiRect>& out) {
    if (&o == &skip || !o.activeSelf()) return;
    if (const auto* rt = o.getComponent<engine::RectTransform>()) {
        for (const auto& c : o.components()) {
            const auto* g = dynamic_cast<const engine::Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled() || g->drawColor().a <= 0.0f) continue;
            const auto* text = dynamic_cast<const engine::Text*>(g);
            if (!text && !dynamic_cast<const engine::Image*>(g)) continue;
            if (text && text->text.empty()) continue;
            const UiRect r = rt->screenRect();
            if (r.width > 0.0f && r.height > 0.0f && r.width * r.height <= screenArea * kCoverShare)
                out.push_back(r);
        }
    }
    for (size_t i = 0; i < o.childCount(); ++i)
        if (!o.child(i)->getComponent<engine::Canvas>()) collect(*o.child(i), skip, screenArea, out);
}

} // namespace

void NameTags::fields(engine::Fields& f) {
    f("runners", runners);
    f("headHeight", headHeight);
    f("gap", gap);
    f("maxDrop", maxDrop);
}

std::vector<UiRect> NameTags::widgets() const {
    const glm::vec2 screen(engine::Input::screenSize());
    std::vector<UiRect> out;
    for (const engine::Canvas* canvas : engine::Canvas::active())
        collect(canvas->object(), object(), screen.x * screen.y, out);
    return out;
}

void NameTags::lateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    const auto* layer = getComponent<engine::RectTransform>();
    const engine::Canvas* canvas = layer ? layer->canvas() : nullptr;
    const glm::vec2 screen(engine::Input::screenSize());
    const size_t count = std::min(runners.size(), object().childCount());
    // Where each runner's head is on the screen (z: its distance in front of the camera).
    std::vector<glm::vec3> heads(count, glm::vec3(0.0f, 0.0f, -1.0f));
    for (size_t i = 0; i < count; ++i) {
        const engine::Object* runner = runners[i].get();
        if (camera && runner && runner->activeInHierarchy())
            heads[i] =
                camera->worldToScreenPoint(runner->transform().position() + glm::vec3(0, headHeight, 0));
    }
    // The nearest rivals' tags first: they are the ones beside the player.
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return heads[a].z < heads[b].z; });
    std::vector<UiRect> taken = canvas && camera ? widgets() : std::vector<UiRect>{};
    for (size_t i : order) {
        engine::Object& tag = *object().child(i);
        auto* rt = tag.getComponent<engine::RectTransform>();
        const auto* label = tag.getComponentInChildren<engine::Text>(true);
        const glm::vec3 head = heads[i];
        bool shown = rt && canvas && camera && label && !label->text.empty() &&
                     head.z > camera->nearClipPlane && head.x >= 0.0f && head.x <= screen.x &&
                     head.y >= 0.0f && head.y <= screen.y;
        if (shown) {
            const float scale = canvas->scaleFactor();
            const glm::vec2 size = rt->sizeDelta * scale;
            UiRect r{std::clamp(head.x - size.x * 0.5f, 0.0f, std::max(0.0f, screen.x - size.x)),
                     std::min(head.y + gap * scale, screen.y - size.y), size.x, size.y};
            const float above = r.y;
            // Each move is downwards and below the widget met, so no widget is met twice.
            for (bool moved = true; moved && r.y >= 0.0f;) {
                moved = false;
                for (const UiRect& w : taken)
                    if (meet(r, w)) {
                        r.y = w.y - size.y;
                        moved = true;
                    }
            }
            shown = r.y >= 0.0f && above - r.y <= maxDrop * scale;
            if (shown) {
                rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.0f);
                rt->anchoredPosition = glm::vec2(r.x, r.y) / scale;
                taken.push_back(r);
            }
        }
        if (tag.activeSelf() != shown) tag.setActive(shown);
    }
}
