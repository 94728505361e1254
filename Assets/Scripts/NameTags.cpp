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

// A walk over the canvases for what they draw.
struct Walk {
    const engine::Object& top;                    // the canvas walked
    const engine::Object& skip;                   // the tags' own layer
    const std::vector<engine::Canvas*>& canvases; // each is walked on its own, nested ones too
    UiRect whole;                                 // the canvas walked, in its units
    float scale;                                  // canvas units to pixels
    float screenArea;
};

// What of the object and those under it the interface draws: pictures and texts with something to show,
// in screen pixels. `placed` is the parent's rect in canvas units, carried down the walk so that no rect
// is worked out again from the top.
void collect(const Walk& walk, const engine::Object& o, const UiRect& placed, std::vector<UiRect>& out) {
    if (&o == &walk.skip || !o.activeSelf()) return;
    const auto* rt = o.getComponent<engine::RectTransform>();
    // The canvas covers its whole size; an object without a place of its own leaves those below it
    // placed in the whole canvas.
    const UiRect r = rt && &o != &walk.top ? rt->rectIn(placed) : walk.whole;
    if (rt) {
        for (const auto& c : o.components()) {
            const auto* text = dynamic_cast<const engine::Text*>(c.get());
            const engine::Graphic* g = text;
            if (!g) g = dynamic_cast<const engine::Image*>(c.get());
            if (!g || !g->isActiveAndEnabled() || (text && text->text.empty()) || g->drawColor().a <= 0.0f)
                continue;
            const UiRect s{r.x * walk.scale, r.y * walk.scale, r.width * walk.scale, r.height * walk.scale};
            if (s.width > 0.0f && s.height > 0.0f && s.width * s.height <= walk.screenArea * kCoverShare)
                out.push_back(s);
        }
    }
    for (size_t i = 0; i < o.childCount(); ++i) {
        const engine::Object& child = *o.child(i);
        if (std::none_of(walk.canvases.begin(), walk.canvases.end(),
                         [&](const engine::Canvas* c) { return &c->object() == &child; }))
            collect(walk, child, r, out);
    }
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
    const std::vector<engine::Canvas*>& canvases = engine::Canvas::active();
    for (const engine::Canvas* canvas : canvases) {
        const UiRect whole{0.0f, 0.0f, canvas->size().x, canvas->size().y};
        const Walk walk{canvas->object(),      object(),           canvases, whole,
                        canvas->scaleFactor(), screen.x * screen.y};
        collect(walk, canvas->object(), whole, out);
    }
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
