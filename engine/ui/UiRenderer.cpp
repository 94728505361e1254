/*
 * Walks the object tree of each active canvas and turns its graphics into renderer calls. A Frame
 * built per canvas carries the scale steps from canvas units to screen units to frame pixels, and
 * the flip of the y axis. drawObject() goes depth-first: an object's own graphics, then its
 * children, then the caret of a focused field, so later output covers earlier output. draw()
 * clears textEntry_ before the walk, and a focused field met on the way sets it again.
 */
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
#include <vector>

namespace engine {

// How one canvas maps onto the frame: rect transforms give screen units from the bottom-left corner,
// the renderer takes frame pixels from the top-left corner.
struct UiRenderer::Frame {
    Renderer& renderer;
    glm::vec2 pixelsPerUnit{1.0f}; // frame pixels per screen unit
    float screenHeight = 0.0f;     // screen units
    float canvasScale = 1.0f;      // screen units per canvas unit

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
    // At least one unit each way, because the frame size is divided by it.
    const glm::vec2 screen = glm::max(glm::vec2(Input::screenSize()), glm::vec2(1.0f));
    for (Canvas* canvas : Canvas::active()) {
        Frame f{renderer, glm::vec2(pixelSize) / screen, screen.y, canvas->scaleFactor()};
        drawObject(f, canvas->object());
    }
}

void UiRenderer::drawObject(Frame& f, Object& o) {
    if (!o.activeSelf()) return;
    RectTransform* rt = o.getComponent<RectTransform>();
    for (const auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        // Without a rect transform the object's graphics have no place and are skipped, but its
        // children are still visited.
        if (!g || !g->isActiveAndEnabled() || !rt) continue;
        const glm::vec4 colour = g->drawColor().vec();
        if (colour.a <= 0.0f) continue;
        const Renderer::Rect px = f.pixels(rt->screenRect());

        if (auto* image = dynamic_cast<Image*>(g)) {
            // Also keeps fitted() below from dividing by a zero height.
            if (px.width <= 0.0f || px.height <= 0.0f) continue;
            const bool filled = image->type == ImageType::Filled;
            const float amount = std::clamp(image->fillAmount, 0.0f, 1.0f);
            if (filled && amount <= 0.0f) continue;
            if (image->sprite == "rounded") {
                // Nine-sliced, so the corners keep their radius; straight fills cut the shape
                // instead of squeezing it.
                const int radius =
                    std::max(1, static_cast<int>(std::lround(f.length(SpriteLibrary::kRoundedRadius))));
                // Texture and border share one whole-pixel radius; with a different border the
                // slices would not meet the ends of the corner arcs.
                const Texture* t = sprites_.rounded(radius);
                const auto border = static_cast<float>(radius);
                if (filled && image->fillMethod == FillMethod::Radial360) {
                    f.renderer.drawImageFilled(px, t, colour, Renderer::Fill::Radial360, amount);
                } else if (filled) {
                    const bool across = image->fillMethod == FillMethod::Horizontal;
                    // Horizontal fills grow from the left, vertical ones from the bottom: at
                    // height 100 and amount 0.25 the clip starts at y + 75 and is 25 high.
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
            // A plain rectangle has no shape to preserve, so without a texture the full rect is
            // used.
            const Renderer::Rect r = t && image->preserveAspect ? fitted(px, *t) : px;
            if (filled)
                f.renderer.drawImageFilled(r, t, colour, fillOf(image->fillMethod), amount);
            else
                f.renderer.drawImage(r, t, colour);
        } else if (auto* text = dynamic_cast<Text*>(g)) {
            const float size = f.length(static_cast<float>(text->fontSize));
            if (text->text.empty() || size < 1.0f) continue;
            f.renderer.drawText(text->text, px, styleOf(*text, size));
        } else if (auto* mesh = dynamic_cast<MeshGraphic*>(g)) {
            if (mesh->indices.empty()) continue;
            // Vertex positions are offsets in canvas units from the rect's bottom-left corner.
            // Their colours are multiplied by the graphic's colour below, so a tint or fade
            // reaches the mesh as well.
            const glm::vec2 origin = rt->rect().min();
            std::vector<Renderer::Vertex2D> vertices;
            vertices.reserve(mesh->vertices.size());
            for (const MeshGraphic::Vertex& v : mesh->vertices)
                vertices.push_back({f.pixels(origin + v.position), v.color.vec() * colour, v.uv});
            f.renderer.drawMesh2D(vertices, mesh->indices,
                                  mesh->sprite.empty() ? nullptr : sprites_.get(mesh->sprite),
                                  mesh->additive ? Renderer::Blend::Additive : Renderer::Blend::Alpha);
        }
    }

    for (size_t i = 0; i < o.childCount(); ++i) {
        Object& child = *o.child(i);
        if (child.getComponent<Canvas>()) continue; // drawn in its own sorting order
        drawObject(f, child);
    }

    // The caret of a focused field goes over its text.
    auto* field = o.getComponent<InputField>();
    if (!field || !field->isActiveAndEnabled() || !field->focused()) return;
    // Set before the blink test, so that text entry stays on during the half period in which the
    // caret is hidden.
    textEntry_ = true;
    Text* text = field->textComponent.get();
    RectTransform* textRt = text ? text->rectTransform() : nullptr;
    if (!textRt || std::fmod(Time::realtimeSinceStartup(), kCaretBlinkSeconds) >= kCaretBlinkSeconds * 0.5)
        return;
    const Renderer::Rect px = f.pixels(textRt->screenRect());
    const TextStyle style = styleOf(*text, f.length(static_cast<float>(text->fontSize)));
    const float width =
        field->text().empty() ? 0.0f : f.renderer.measureText(field->text(), style, px.width).x;
    // 8% of the font size, but at least 2 pixels: size 50 gives 4, while size 10 rounds to 1 and
    // is raised to 2.
    const float caretWidth = std::max(2.0f, std::round(style.size * 0.08f));
    const float caretHeight = std::min(px.height, style.size * 1.15f);
    // Centred text ends at half the sum of both widths: a text of 40 in a rect of 100 ends at 70.
    // Right-aligned text ends at the right edge whatever its width.
    const float x = style.hAlign == HAlign::Left     ? px.x + width
                    : style.hAlign == HAlign::Centre ? px.x + (px.width + width) * 0.5f
                                                     : px.x + px.width - caretWidth;
    const float y = style.vAlign == VAlign::Top      ? px.y
                    : style.vAlign == VAlign::Middle ? px.y + (px.height - caretHeight) * 0.5f
                                                     : px.y + px.height - caretHeight;
    // Pulled back from the right edge, so the caret stays inside the rect when the text fills it.
    f.renderer.drawRect({std::min(x, px.x + px.width - caretWidth), y, caretWidth, caretHeight},
                        style.colour);
}

} // namespace engine
