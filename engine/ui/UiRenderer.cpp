#include "engine/ui/UiRenderer.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace engine {

// How one canvas maps onto the frame: rect transforms give screen units from the bottom-left corner,
// the renderer takes frame pixels from the top-left corner.
struct UiRenderer::Frame {
    Renderer& renderer;
    glm::vec2 pixelsPerUnit{1.0f}; // frame pixels per screen unit
    float screenHeight = 0.0f;     // screen units
    float canvasScale = 1.0f;      // screen units per canvas unit
    glm::vec2 frameSize{0.0f};     // pixels
    bool ads = false;              // the canvas shows ads

    // The flip also swaps the bottom corner for the top one: on a screen 100 units high, a rect
    // with y 10 and height 20 starts 100 - 10 - 20 = 70 units from the top.
    Renderer::Rect pixels(const UiRect& screen) const {
        return {screen.x * pixelsPerUnit.x, (screenHeight - screen.y - screen.height) * pixelsPerUnit.y,
                screen.width * pixelsPerUnit.x, screen.height * pixelsPerUnit.y};
    }
    // Takes canvas units, unlike the overload for rects, which takes screen units; hence the extra
    // scale step.
    glm::vec2 pixels(glm::vec2 canvasPoint) const {
        const glm::vec2 s = canvasPoint * canvasScale;
        return {s.x * pixelsPerUnit.x, (screenHeight - s.y) * pixelsPerUnit.y};
    }
    // Canvas units to frame pixels, for sizes (font sizes, corner radii).
    float length(float canvasUnits) const { return canvasUnits * canvasScale * pixelsPerUnit.y; }
};

namespace {

Renderer::Fill fillOf(FillMethod m) {
    switch (m) {
    case FillMethod::Horizontal:
        return Renderer::Fill::Horizontal;
    case FillMethod::Vertical:
        return Renderer::Fill::Vertical;
    case FillMethod::Radial360:
        break;
    }
    return Renderer::Fill::Radial360;
}

TextStyle styleOf(const Text& text, float pixelSize) {
    TextStyle s;
    s.size = pixelSize;
    s.colour = text.drawColor().vec();
    s.bold = text.bold;
    s.hAlign = horizontalAlign(text.alignment);
    s.vAlign = verticalAlign(text.alignment);
    return s;
}

// The part of r inside the frame (empty, at r's corner, when none is).
Renderer::Rect within(const Renderer::Rect& r, glm::vec2 frame) {
    const float x0 = std::clamp(r.x, 0.0f, frame.x), y0 = std::clamp(r.y, 0.0f, frame.y);
    const float x1 = std::clamp(r.x + r.width, 0.0f, frame.x), y1 = std::clamp(r.y + r.height, 0.0f, frame.y);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The rectangle that points cover, each point taken from an item.
template <class Items, class Point> Renderer::Rect bounds(const Items& items, Point point) {
    if (std::empty(items)) return {};
    glm::vec2 lo = point(*std::begin(items)), hi = lo;
    for (const auto& item : items) {
        lo = glm::min(lo, point(item));
        hi = glm::max(hi, point(item));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The largest rectangle of the picture's shape centred in r.
Renderer::Rect fitted(const Renderer::Rect& r, const Texture& t) {
    // A 200 x 100 picture in a 100 x 100 rect has aspect 2 against 1, so the width stays 100, the
    // height becomes 50 and the picture moves down by 25. The lower bound of 1 avoids a division
    // by zero.
    const float aspect = static_cast<float>(t.width()) / static_cast<float>(std::max(1, t.height()));
    float w = r.width, h = r.height;
    if (w / h > aspect)
        w = h * aspect;
    else
        h = w / aspect;
    return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

} // namespace

void UiRenderer::draw(Renderer& renderer, glm::ivec2 pixelSize) {
    textEntry_ = false;
    const glm::vec2 screen = glm::max(glm::vec2(Input::screenSize()), glm::vec2(1.0f));
    drawn_.clear();
    for (Canvas* canvas : Canvas::active()) {
        Frame f{renderer,
                glm::vec2(pixelSize) / screen,
                screen.y,
                canvas->scaleFactor(),
                glm::vec2(pixelSize),
                canvas->showsAds};
        drawObject(f, canvas->object(), canvas->object().path());
    }
}

void UiRenderer::drawText(Frame& f, const Text& text, const Renderer::Rect& px, const std::string& path) {
    TextStyle style = styleOf(text, f.length(static_cast<float>(text.fontSize)));
    if (text.text.empty() || style.size < 1.0f) return;
    if (text.bestFit) {
        // The largest whole pixel size, down to the smallest allowed, at which the text fits.
        auto fits = [&](float size) {
            TextStyle probe = style;
            probe.size = size;
            const glm::vec2 need = f.renderer.measureText(text.text, probe, px.width);
            return need.x <= px.width + 0.5f && need.y <= px.height + 0.5f;
        };
        int hi = static_cast<int>(std::lround(style.size));
        int lo =
            std::clamp(static_cast<int>(std::lround(f.length(static_cast<float>(text.minFontSize)))), 1, hi);
        if (!fits(static_cast<float>(hi))) {
            while (lo < hi) {
                const int mid = (lo + hi + 1) / 2;
                if (fits(static_cast<float>(mid)))
                    lo = mid;
                else
                    hi = mid - 1;
            }
            style.size = static_cast<float>(lo);
        }
    }
    const Renderer::Rect glyphs = f.renderer.drawText(text.text, px, style);
    const Renderer::Rect shown = within(glyphs, f.frameSize);
    // Partly outside the window; wholly outside it (a window slid away) nothing of it shows.
    const bool visible = shown.width > 0.0f && shown.height > 0.0f;
    const bool cut = visible && (shown.width < glyphs.width || shown.height < glyphs.height);
    drawn_.push_back({path, shown, text.text, f.ads, false, cut});
}

void UiRenderer::drawObject(Frame& f, Object& o, const std::string& path) {
    if (!o.activeSelf()) return;
    RectTransform* rt = o.getComponent<RectTransform>();
    // A widget turned about the screen's axis by its transform (a loading wheel) is drawn turned about its
    // pivot; the readout gives the bounds of what it covers.
    const glm::vec3 across = o.transform().rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    const float turn = std::atan2(across.y, across.x); // radians, anticlockwise on the screen
    const bool turned = rt && std::abs(turn) > 1e-4f;
    glm::mat3 turning(1.0f);
    if (turned) {
        const Renderer::Rect px = f.pixels(rt->screenRect());
        const glm::vec2 pivot{px.x + px.width * rt->pivot.x, px.y + px.height * (1.0f - rt->pivot.y)};
        const float c = std::cos(turn), s = std::sin(turn);
        // Pixels run downwards: anticlockwise on the screen is (x, y) -> (x c + y s, -x s + y c).
        turning = glm::mat3(c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f);
        turning = glm::mat3(1, 0, 0, 0, 1, 0, pivot.x, pivot.y, 1) * turning *
                  glm::mat3(1, 0, 0, 0, 1, 0, -pivot.x, -pivot.y, 1);
        f.renderer.setOverlayTransform(turning);
    }
    const size_t firstDrawn = drawn_.size();
    for (const auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->isActiveAndEnabled() || !rt) continue;
        const glm::vec4 colour = g->drawColor().vec();
        if (colour.a <= 0.0f) continue;
        const Renderer::Rect px = f.pixels(rt->screenRect());

        if (auto* image = dynamic_cast<Image*>(g)) {
            if (px.width <= 0.0f || px.height <= 0.0f) continue;
            const bool filled = image->type == ImageType::Filled;
            const float amount = std::clamp(image->fillAmount, 0.0f, 1.0f);
            if (filled && amount <= 0.0f) continue;
            const bool plain = image->sprite.empty() || image->sprite == "rounded";
            const bool opaque = plain && !filled && colour.a >= 1.0f;
            if (image->sprite == "rounded") {
                drawn_.push_back({path, px, std::nullopt, f.ads, opaque, false});
                // Nine-sliced, so the corners keep their radius; straight fills cut the shape
                // instead of squeezing it.
                const int radius =
                    std::max(1, static_cast<int>(std::lround(f.length(SpriteLibrary::kRoundedRadius))));
                const Texture* t = sprites_.rounded(radius);
                const auto border = static_cast<float>(radius);
                if (filled && image->fillMethod == FillMethod::Radial360) {
                    f.renderer.drawImageFilled(px, t, colour, Renderer::Fill::Radial360, amount);
                } else if (filled) {
                    const bool across = image->fillMethod == FillMethod::Horizontal;
                    f.renderer.pushClip(across ? Renderer::Rect{px.x, px.y, px.width * amount, px.height}
                                               : Renderer::Rect{px.x, px.y + px.height * (1.0f - amount),
                                                                px.width, px.height * amount});
                    f.renderer.drawImageSliced(px, t, border, colour);
                    f.renderer.popClip();
                } else {
                    f.renderer.drawImageSliced(px, t, border, colour);
                }
                continue;
            }
            const Texture* t = sprites_.get(image->sprite);
            const Renderer::Rect r = t && image->preserveAspect ? fitted(px, *t) : px;
            drawn_.push_back({path, r, std::nullopt, f.ads, opaque, false});
            if (filled)
                f.renderer.drawImageFilled(r, t, colour, fillOf(image->fillMethod), amount);
            else
                f.renderer.drawImage(r, t, colour);
        } else if (auto* text = dynamic_cast<Text*>(g)) {
            drawText(f, *text, px, path);
        } else if (auto* mesh = dynamic_cast<MeshGraphic*>(g)) {
            if (mesh->indices.empty()) continue;
            const glm::vec2 origin = rt->rect().min();
            std::vector<Renderer::Vertex2D> vertices;
            vertices.reserve(mesh->vertices.size());
            for (const MeshGraphic::Vertex& v : mesh->vertices)
                vertices.push_back({f.pixels(origin + v.position), v.color.vec() * colour, v.uv});
            drawn_.push_back({path, bounds(vertices, [](const Renderer::Vertex2D& v) { return v.position; }),
                              std::nullopt, f.ads, false, false});
            f.renderer.drawMesh2D(vertices, mesh->indices,
                                  mesh->sprite.empty() ? nullptr : sprites_.get(mesh->sprite),
                                  mesh->additive ? Renderer::Blend::Additive : Renderer::Blend::Alpha);
        }
    }

    if (turned) {
        f.renderer.setOverlayTransform(glm::mat3(1.0f));
        for (size_t i = firstDrawn; i < drawn_.size(); ++i) {
            const Renderer::Rect& r = drawn_[i].rect;
            const glm::vec2 corners[] = {
                {r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
            drawn_[i].rect =
                bounds(corners, [&](glm::vec2 p) { return glm::vec2(turning * glm::vec3(p, 1.0f)); });
            drawn_[i].opaque = false;
        }
    }

    for (size_t i = 0; i < o.childCount(); ++i) {
        Object& child = *o.child(i);
        if (child.getComponent<Canvas>()) continue; // drawn in its own sorting order
        drawObject(f, child, path + "/" + child.name);
    }

    // The caret of a focused field goes over its text.
    auto* field = o.getComponent<InputField>();
    if (!field || !field->isActiveAndEnabled() || !field->focused()) return;
    textEntry_ = true;
    Text* text = field->textComponent.get();
    RectTransform* textRt = text ? text->rectTransform() : nullptr;
    if (!textRt || std::fmod(Time::realtimeSinceStartup(), kCaretBlinkSeconds) >= kCaretBlinkSeconds * 0.5)
        return;
    const Renderer::Rect px = f.pixels(textRt->screenRect());
    const TextStyle style = styleOf(*text, f.length(static_cast<float>(text->fontSize)));
    const float width =
        field->text().empty() ? 0.0f : f.renderer.measureText(field->text(), style, px.width).x;
    const float caretWidth = std::max(2.0f, std::round(style.size * 0.08f));
    const float caretHeight = std::min(px.height, style.size * 1.15f);
    const float x = style.hAlign == HAlign::Left     ? px.x + width
                    : style.hAlign == HAlign::Centre ? px.x + (px.width + width) * 0.5f
                                                     : px.x + px.width - caretWidth;
    const float y = style.vAlign == VAlign::Top      ? px.y
                    : style.vAlign == VAlign::Middle ? px.y + (px.height - caretHeight) * 0.5f
                                                     : px.y + px.height - caretHeight;
    f.renderer.drawRect({std::min(x, px.x + px.width - caretWidth), y, caretWidth, caretHeight},
                        style.colour);
}

} // namespace engine
