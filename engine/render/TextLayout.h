#pragma once
#include "engine/render/Renderer.h"
#include "engine/render/TextRenderer.h"

#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace engine {

class Texture;

// Places texts, rendered by the text renderer: on the overlay in a rectangle by the style's alignment
// (wrapped to its width when the style wraps), and in the world on a model's XY plane.
class TextLayout {
public:
    static constexpr int kText3DPixels = 64; // font size of the textures of 3D texts

    struct Placed {
        const Texture* texture;
        Renderer::Rect rect;   // in whole pixels, the texture's size
        Renderer::Rect glyphs; // the part of rect its glyphs cover (empty for blank text)
    };
    struct WorldQuad {
        const Texture* texture;
        std::array<glm::vec3, 4> corners; // bottom-left, bottom-right, top-right, top-left
    };

    explicit TextLayout(TextRenderer& text) : text_(text) {}

    std::optional<Placed> overlay(std::string_view text, const Renderer::Rect& rect, const TextStyle& style);
    // style.size is the height of a line in world units; the alignment places the text against the
    // model's origin.
    std::optional<WorldQuad> world(std::string_view text, const glm::mat4& model, const TextStyle& style);
    // Size in pixels the text takes (wrapped at wrapWidth when > 0).
    glm::vec2 measure(std::string_view text, const TextStyle& style, float wrapWidth);

private:
    TextRenderer& text_;
};

} // namespace engine
