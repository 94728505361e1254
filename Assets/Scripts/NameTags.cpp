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

} // namespace

void NameTags::fields(engine::Fields& f) {
    f("runners", runners);
    f("headHeight", headHeight);
    f("gap", gap);
    f("maxDrop", maxDrop);
}

// Only the live pictures and texts are visited, not every object of the interface.
void NameTags::addWidgets() {
    const glm::vec2 screen(engine::Input::screenSize());
    screens_.clear();
    for (const engine::Canvas* canvas : engine::Canvas::live()) {
        const float scale = canvas->scaleFactor();
        const glm::vec2 size = screen / scale; // the canvas's size, in its units
        screens_.push_back({&canvas->object(), {0.0f, 0.0f, size.x, size.y}, scale});
    }
    for (const engine::Image* image : engine::Image::live())
        addWidget(*image, screen.x * screen.y);
    for (const engine::Text* text : engine::Text::live())
        if (!text->text.empty()) addWidget(*text, screen.x * screen.y);
}

// A picture or text with something to show, placed by the nearest canvas at or above it. Its rect is
// worked out down the way from that canvas, each object's in its parent's: the canvas covers its whole
// size, and an object without a place of its own leaves those below it placed in the whole canvas.
void NameTags::addWidget(const engine::Graphic& graphic, float screenArea) {
    if (!graphic.isActiveAndEnabled()) return;
    path_.clear();
    const Screen* placer = nullptr;
    for (const engine::Object* o = &graphic.object(); o && !placer; o = o->parent()) {
        if (o == &object()) return; // the tags' own
        path_.push_back(o);
        for (const Screen& s : screens_)
            if (s.object == o) {
                placer = &s;
                break;
            }
    }
    if (!placer) return;
    // The rect of each object down the way; the last is the widget's own (none without a place).
    UiRect r = placer->whole;
    const engine::RectTransform* own =
        path_.size() == 1 ? graphic.object().getComponent<engine::RectTransform>() : nullptr;
    for (size_t i = path_.size() - 1; i-- > 0;) {
        own = path_[i]->getComponent<engine::RectTransform>();
        r = own ? own->rectIn(r) : placer->whole;
    }
    if (!own) return;
    const UiRect s{r.x * placer->scale, r.y * placer->scale, r.width * placer->scale,
                   r.height * placer->scale};
    if (s.width > 0.0f && s.height > 0.0f && s.width * s.height <= screenArea * kCoverShare &&
        graphic.drawColor().a > 0.0f)
        taken_.push_back(s);
}

void NameTags::lateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    const auto* layer = getComponent<engine::RectTransform>();
    const engine::Canvas* canvas = layer ? layer->canvas() : nullptr;
    const glm::vec2 screen(engine::Input::screenSize());
    const size_t count = std::min(runners.size(), object().childCount());
    // Where each runner's head is on the screen (z: its distance in front of the camera).
    heads_.assign(count, glm::vec3(0.0f, 0.0f, -1.0f));
    if (camera) {
        const engine::CameraView view = camera->view();
        for (size_t i = 0; i < count; ++i) {
            const engine::Object* runner = runners[i].get();
            if (runner && runner->activeInHierarchy())
                heads_[i] = view.worldToScreen(runner->transform().position() + glm::vec3(0, headHeight, 0));
        }
    }
    // The nearest rivals' tags first: they are the ones beside the player. (Sorted in place, keeping
    // the order of equals: there are only a few.)
    order_.resize(count);
    std::iota(order_.begin(), order_.end(), size_t{0});
    for (size_t k = 1; k < count; ++k)
        for (size_t j = k; j > 0 && heads_[order_[j]].z < heads_[order_[j - 1]].z; --j)
            std::swap(order_[j], order_[j - 1]);
    // The widgets are found only once a tag may show.
    taken_.clear();
    bool widgetsFound = false;
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    for (size_t i : order_) {
        engine::Object& tag = *object().child(i);
        auto* rt = tag.getComponent<engine::RectTransform>();
        const auto* label = tag.getComponentInChildren<engine::Text>(true);
        const glm::vec3 head = heads_[i];
        bool shown = rt && canvas && camera && label && !label->text.empty() &&
                     head.z > camera->nearClipPlane && head.x >= 0.0f && head.x <= screen.x &&
                     head.y >= 0.0f && head.y <= screen.y;
        if (shown) {
            if (!widgetsFound) {
                addWidgets();
                widgetsFound = true;
            }
            const glm::vec2 size = rt->sizeDelta * scale;
            UiRect r{std::clamp(head.x - size.x * 0.5f, 0.0f, std::max(0.0f, screen.x - size.x)),
                     std::min(head.y + gap * scale, screen.y - size.y), size.x, size.y};
            const float above = r.y;
            // Each move is downwards and below the widget met, so no widget is met twice.
            for (bool moved = true; moved && r.y >= 0.0f;) {
                moved = false;
                for (const UiRect& w : taken_)
                    if (meet(r, w)) {
                        r.y = w.y - size.y;
                        moved = true;
                    }
            }
            shown = r.y >= 0.0f && above - r.y <= maxDrop * scale;
            if (shown) {
                rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.0f);
                rt->anchoredPosition = glm::vec2(r.x, r.y) / scale;
                taken_.push_back(r);
            }
        }
        if (tag.activeSelf() != shown) tag.setActive(shown);
    }
}
