#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::optional<TextLayout::Placed> TextLayout::overlay(std::string_view text, const Renderer::Rect& rect,
                                                      const TextStyle& style) {
    const int wrap = style.wrap ? std::max(1, static_cast<int>(rect.width)) : 0;
    const TextRenderer::Block block =
        text_.block(text, static_cast<int>(std::lround(style.size)), style.bold, wrap, style.hAlign);
    const Texture* t = block.texture;
    if (!t) return std::nullopt;
    const glm::vec2 size(t->width(), t->height());
    const float x = style.hAlign == HAlign::Left     ? rect.x
                    : style.hAlign == HAlign::Centre ? rect.x + (rect.width - size.x) * 0.5f
                                                     : rect.x + rect.width - size.x;
    const float y = style.vAlign == VAlign::Top      ? rect.y
                    : style.vAlign == VAlign::Middle ? rect.y + (rect.height - size.y) * 0.5f
                                                     : rect.y + rect.height - size.y;
    const Renderer::Rect placed{std::round(x), std::round(y), size.x, size.y};
    const Font::Box& ink = block.ink;
    return Placed{t,
                  placed,
                  {placed.x + static_cast<float>(ink.x), placed.y + static_cast<float>(ink.y),
                   static_cast<float>(ink.width), static_cast<float>(ink.height)}};
}

std::optional<TextLayout::WorldQuad> TextLayout::world(std::string_view text, const glm::mat4& model,
                                                       const TextStyle& style) {
    const Texture* t = text_.texture(text, kText3DPixels, style.bold, 0, style.hAlign);
    const int line = text_.lineHeight(kText3DPixels, style.bold);
    if (!t || line <= 0) return std::nullopt;
    // Scales the fixed-size texture so that one line is style.size high: with lines of 80 pixels
    // and a size of 0.5, a 160 by 80 texture becomes 1 by 0.5 units.
    const float scale = style.size / static_cast<float>(line);
    const glm::vec2 size = glm::vec2(t->width(), t->height()) * scale;
    const float x0 = style.hAlign == HAlign::Left     ? 0.0f
                     : style.hAlign == HAlign::Centre ? -size.x * 0.5f
                                                      : -size.x;
    // Y points up here, unlike on the overlay, so top alignment hangs the block below the origin.
    const float y0 = style.vAlign == VAlign::Bottom   ? 0.0f
                     : style.vAlign == VAlign::Middle ? -size.y * 0.5f
                                                      : -size.y;
    auto at = [&](float x, float y) { return glm::vec3(model * glm::vec4(x, y, 0.0f, 1.0f)); };
    return WorldQuad{t, {at(x0, y0), at(x0 + size.x, y0), at(x0 + size.x, y0 + size.y), at(x0, y0 + size.y)}};
}

// Measures by making the texture itself, so drawing the same text with the same style and wrap
// width finds it in the cache.
glm::vec2 TextLayout::measure(std::string_view text, const TextStyle& style, float wrapWidth) {
    const Texture* t =
        text_.texture(text, static_cast<int>(std::lround(style.size)), style.bold,
                      wrapWidth > 0.0f ? std::max(1, static_cast<int>(wrapWidth)) : 0, style.hAlign);
    return t ? glm::vec2(t->width(), t->height()) : glm::vec2(0.0f);
}

} // namespace engine
