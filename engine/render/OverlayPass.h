#pragma once
#include "engine/render/BatchVertex.h"
#include "engine/render/Renderer.h"
#include "engine/render/VertexBatch.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class Texture;
class FrameDamage;

// The 2D overlay drawn over the 3D world (the user interface, shown ads): shapes in pixels from the
// top-left corner, y down, drawn in call order and blended, within the clip rectangles in force.
//
// It keeps track of what it covers, so that nothing is drawn that would be painted over. Parts drawn
// opaque (full colour alpha over opaque texels, no transform) are occluders:
//  - before the camera's 3D passes they fill the depth buffer at the near plane, so that nothing is
//    shaded under them, and a frame that they cover whole needs no 3D at all;
//  - shapes added before an occluder are left out where it covers them: wholly when it covers their
//    bounds, and plain rectangles (such as the full-screen dimming behind a dialogue) are cut around it.
// Parts that would show only opaque white texels (plain rectangles, the middles of rounded panels) are
// drawn with the colour alone, and shapes of one colour a triangle without interpolating it.
// None of this changes the picture.
class OverlayPass {
public:
    using Rect = Renderer::Rect;
    using Vertex2D = Renderer::Vertex2D;

    // Starts a frame of this many pixels: nothing queued, no clip, no transform.
    void begin(glm::ivec2 frame);

    // Triangles (three vertices each); without a texture, the vertex colours alone. Additive ones add their
    // light to what is beneath (and hide nothing).
    void addTriangles(const Texture* texture, std::span<const Vertex2D> triangles,
                      Renderer::Blend blend = Renderer::Blend::Alpha);
    // A rectangle showing the uv rectangle (u0, v0, u1, v1) of the texture.
    void addRect(const Rect& rect, const Texture* texture, const glm::vec4& colour, const glm::vec4& uv);
    void addFilled(const Rect& rect, const Texture* texture, const glm::vec4& colour, Renderer::Fill fill,
                   float amount);
    void addSliced(const Rect& rect, const Texture* texture, float border, const glm::vec4& colour);

    void pushClip(const Rect& rect);
    void popClip();
    void setTransform(const glm::mat3& transform);

    bool empty() const { return items_.empty(); }
    // Whether occluders cover the whole frame, so that the 3D world cannot be seen.
    bool coversFrame() const { return coversFrame_; }
    // Fills the depth buffer at the near plane where occluders lie (before the 3D passes; colours
    // untouched).
    void drawOccluders(VertexBatch& batch, Renderer::Stats& stats);
    // Draws the overlay over the frame (within `frameClip`, pixels from the bottom-left corner, when
    // given), then forgets it.
    void draw(VertexBatch& batch, Renderer::Stats& stats, const std::optional<glm::ivec4>& frameClip = {});
    // What each shape shows and where, for telling what changed since the last frame.
    void describe(FrameDamage& damage) const;

private:
    struct Item {
        uint32_t first, count; // of vertices_
        unsigned texture;      // 0: none
        bool flat;             // each triangle of one colour
        bool plainRect;        // an untransformed, untextured rectangle of one colour: `bounds` itself
        std::optional<glm::ivec4> scissor; // x, y (from the bottom), width, height
        Rect bounds;                       // of its vertices
        uint32_t occludersBefore;          // occluders added before it (and its own), which cannot cover it
        Renderer::Blend blend = Renderer::Blend::Alpha;
    };

    std::optional<glm::ivec4> currentScissor() const;
    // Frame pixels (y down) to clip space.
    glm::mat4 pixelMatrix() const;
    void addItem(unsigned texture, std::span<const Vertex2D> triangles, bool plainRect,
                 Renderer::Blend blend = Renderer::Blend::Alpha);
    // The opaque part `r` of the item just added hides what lies beneath it.
    void addOccluder(Rect r);
    static Vertex2D rectVertex(const Rect& r, const glm::vec4& uv, const glm::vec4& colour, glm::vec2 p);
    // Appends the item's vertices to drawn_, leaving out what later occluders cover.
    void emitVisible(const Item& item);

    glm::ivec2 frame_{1, 1};
    std::vector<BatchVertex> vertices_;
    std::vector<Item> items_;
    std::vector<Rect> occluders_;
    bool coversFrame_ = false;
    std::vector<Rect> clips_;
    glm::mat3 transform_{1.0f};
    bool transformed_ = false;
    // Reused by the passes.
    std::vector<BatchVertex> drawn_;
    std::vector<Rect> pieces_, cut_;
};

} // namespace engine
