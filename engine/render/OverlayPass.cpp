#include "engine/render/OverlayPass.h"

#include "engine/platform/GL.h"
#include "engine/render/BlendedPass.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// A rectangle is cut around at most this many occluders, to keep the pieces few.
constexpr size_t kMaxPieces = 16;

bool contains(const Renderer::Rect& outer, const Renderer::Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool overlaps(const Renderer::Rect& a, const Renderer::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The parts of `r` outside `hole`: bands above and below it, then the pieces left and right of it.
void subtract(const Renderer::Rect& r, const Renderer::Rect& hole, std::vector<Renderer::Rect>& out) {
    // For r = (0, 0, 100, 100) and hole = (20, 30, 50, 40), the overlap spans x 20 to 70 and y 30
    // to 70. That gives bands (0, 0, 100, 30) and (0, 70, 100, 30), then sides (0, 30, 20, 40) and
    // (70, 30, 30, 40). The pieces do not overlap, so a translucent rectangle is not blended twice
    // anywhere.
    const float x0 = std::max(r.x, hole.x), x1 = std::min(r.x + r.width, hole.x + hole.width);
    const float y0 = std::max(r.y, hole.y), y1 = std::min(r.y + r.height, hole.y + hole.height);
    // No overlap: the rectangle stays whole.
    if (x0 >= x1 || y0 >= y1) {
        out.push_back(r);
        return;
    }
    if (y0 > r.y) out.push_back({r.x, r.y, r.width, y0 - r.y});
    if (y1 < r.y + r.height) out.push_back({r.x, y1, r.width, r.y + r.height - y1});
    if (x0 > r.x) out.push_back({r.x, y0, x0 - r.x, y1 - y0});
    if (x1 < r.x + r.width) out.push_back({x1, y0, r.x + r.width - x1, y1 - y0});
}

void addRectVertices(const Renderer::Rect& r, const glm::vec4& colour, std::vector<BatchVertex>& out) {
    const glm::vec3 tl(r.x, r.y, 0.0f), tr(r.x + r.width, r.y, 0.0f), br(r.x + r.width, r.y + r.height, 0.0f),
        bl(r.x, r.y + r.height, 0.0f);
    for (const glm::vec3& p : {tl, bl, br, tl, br, tr})
        out.push_back({p, {0.0f, 0.0f}, colour});
}

} // namespace

void OverlayPass::begin(glm::ivec2 frame) {
    frame_ = frame;
    vertices_.clear();
    items_.clear();
    occluders_.clear();
    coversFrame_ = false;
    clips_.clear();
    transform_ = glm::mat3(1.0f);
    transformed_ = false;
}

std::optional<glm::ivec4> OverlayPass::currentScissor() const {
    if (clips_.empty()) return std::nullopt;
    const Rect& r = clips_.back();
    // Rounded outwards so that partly covered edge pixels stay in. GL counts y from the bottom: in
    // a frame 100 high, the clip (10.5, 20.2, 30, 40) spans y 20 to 61 and gives (10, 39, 31, 41).
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.x + r.width)),
              y1 = static_cast<int>(std::ceil(r.y + r.height));
    return glm::ivec4(x0, frame_.y - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

glm::mat4 OverlayPass::pixelMatrix() const {
    // Bottom and top are swapped, which makes y grow downwards.
    return glm::ortho(0.0f, static_cast<float>(frame_.x), static_cast<float>(frame_.y), 0.0f, -1.0f, 1.0f);
}

void OverlayPass::addItem(unsigned texture, std::span<const Vertex2D> triangles, bool plainRect,
                          Renderer::Blend blend) {
    if (triangles.empty()) return;
    const auto first = static_cast<uint32_t>(vertices_.size());
    glm::vec2 low(1e30f), high(-1e30f);
    for (const Vertex2D& v : triangles) {
        // Transformed here on the CPU, so items under different transforms can share one draw.
        const glm::vec2 p = transformed_ ? glm::vec2(transform_ * glm::vec3(v.position, 1.0f)) : v.position;
        vertices_.push_back({glm::vec3(p, 0.0f), v.uv, v.colour});
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Taken after the loop, since push_back may move the storage.
    const std::span<const BatchVertex> added(vertices_.data() + first, triangles.size());
    // A rectangle under a transform may no longer match its bounds, so it loses plainRect and is
    // not cut. The occluder count is the one before this item; addOccluder raises it if the item
    // turns out opaque.
    items_.push_back({first, static_cast<uint32_t>(triangles.size()), texture,
                      VertexBatch::flatColoured(added), plainRect && !transformed_, currentScissor(),
                      Rect{low.x, low.y, high.x - low.x, high.y - low.y},
                      static_cast<uint32_t>(occluders_.size()), blend});
}

void OverlayPass::addTriangles(const Texture* texture, std::span<const Vertex2D> triangles,
                               Renderer::Blend blend) {
    addItem(VertexBatch::textureOf(texture), triangles, false, blend);
}

void OverlayPass::addOccluder(Rect r) {
    // Occluders are upright rectangles in frame pixels, which a transformed shape need not be.
    if (transformed_) return;
    if (!clips_.empty()) {
        const Rect& c = clips_.back();
        const float x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
        const float x1 = std::min(r.x + r.width, c.x + c.width),
                    y1 = std::min(r.y + r.height, c.y + c.height);
        // What the clip hides does not cover anything. A clip that misses r gives a negative size,
        // dropped below.
        r = {x0, y0, x1 - x0, y1 - y0};
    }
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    // One occluder has to cover the frame by itself; several that do so together are not noticed.
    if (contains(r, Rect{0.0f, 0.0f, static_cast<float>(frame_.x), static_cast<float>(frame_.y)}))
        coversFrame_ = true;
    occluders_.push_back(r);
    if (!items_.empty())
        items_.back().occludersBefore = static_cast<uint32_t>(occluders_.size()); // not its own
}

OverlayPass::Vertex2D OverlayPass::rectVertex(const Rect& r, const glm::vec4& uv, const glm::vec4& colour,
                                              glm::vec2 p) {
    // A rectangle without width or height would divide by zero here.
    const float s = r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f;
    const float t = r.height != 0.0f ? (p.y - r.y) / r.height : 0.0f;
    return {p, colour, {uv.x + (uv.z - uv.x) * s, uv.w + (uv.y - uv.w) * t}};
}

void OverlayPass::addRect(const Rect& r, const Texture* texture, const glm::vec4& colour,
                          const glm::vec4& uv) {
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    // The top edge takes v1 and the bottom edge v0, as v runs upwards in the picture while y runs
    // down.
    const Vertex2D tl{{r.x, r.y}, colour, {uv.x, uv.w}};
    const Vertex2D tr{{r.x + r.width, r.y}, colour, {uv.z, uv.w}};
    const Vertex2D br{{r.x + r.width, r.y + r.height}, colour, {uv.z, uv.y}};
    const Vertex2D bl{{r.x, r.y + r.height}, colour, {uv.x, uv.y}};
    const Vertex2D v[6] = {tl, bl, br, tl, br, tr};
    const unsigned id = VertexBatch::textureOf(texture);
    addItem(id, v, id == 0);
    // Translucent colour lets what is beneath show through. An opaqueBorder() of 0 means that the
    // texture is opaque right from its edge.
    if (colour.a >= 1.0f && (!texture || texture->opaqueBorder() == 0)) addOccluder(r);
}

void OverlayPass::addFilled(const Rect& r, const Texture* texture, const glm::vec4& colour,
                            Renderer::Fill fill, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
    const glm::vec4 uv(0, 0, 1, 1);
    if (fill == Renderer::Fill::Horizontal) {
        // The picture is cropped along with the rectangle, not squeezed into it.
        addRect({r.x, r.y, r.width * amount, r.height}, texture, colour, {0, 0, amount, 1});
        return;
    }
    if (fill == Renderer::Fill::Vertical) {
        const float h = r.height * amount;
        // Fills from the bottom: at amount 0.25, a height of 100 leaves the lowest 25 pixels,
        // showing v from 0 to 0.25.
        addRect({r.x, r.y + r.height - h, r.width, h}, texture, colour, {0, 0, 1, amount});
        return;
    }
    // Radial: a fan from the centre through the rectangle's corners, clockwise from the top.
    const float twoPi = 6.2831853f;
    const glm::vec2 c(r.x + r.width * 0.5f, r.y + r.height * 0.5f), half(r.width * 0.5f, r.height * 0.5f);
    const float end = amount * twoPi;
    auto boundary = [&](float angle) {
        const glm::vec2 d(std::sin(angle), -std::cos(angle)); // y grows downwards
        // The distance along d to the nearer side. A direction almost parallel to a side does not
        // meet it, hence the huge value in place of a division by nearly zero.
        const float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f,
                                 std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f);
        return c + d * t;
    };
    // Angle from straight up to the top right corner; the other three follow by symmetry.
    const float corner = std::atan2(half.x, half.y);
    std::vector<float> angles{0.0f};
    // Corners passed before the end become fan points, so the outline follows the rectangle. A
    // square at amount 0.5 gets 0, 45, 135 and 180 degrees, making three triangles.
    for (float a : {corner, twoPi * 0.5f - corner, twoPi * 0.5f + corner, twoPi - corner})
        if (a < end) angles.push_back(a);
    angles.push_back(end);
    std::vector<Vertex2D> triangles;
    for (size_t i = 0; i + 1 < angles.size(); ++i)
        for (glm::vec2 p : {c, boundary(angles[i]), boundary(angles[i + 1])})
            triangles.push_back(rectVertex(r, uv, colour, p));
    addTriangles(texture, triangles);
}

void OverlayPass::addSliced(const Rect& r, const Texture* texture, float border, const glm::vec4& colour) {
    if (!texture || border <= 0.0f) {
        addRect(r, texture, colour, {0, 0, 1, 1});
        return;
    }
    // Opposite borders may not cross: a border of 8 on a rectangle 10 wide shrinks to 5, leaving
    // the middle column empty, and addRect skips it.
    const float b = std::min({border, r.width * 0.5f, r.height * 0.5f});
    // Taken from the full border, not the shrunken b, so a small panel still shows whole corners,
    // only smaller.
    const glm::vec2 uvBorder(std::min(0.5f, border / static_cast<float>(texture->width())),
                             std::min(0.5f, border / static_cast<float>(texture->height())));
    const float xs[4] = {r.x, r.x + b, r.x + r.width - b, r.x + r.width};
    const float ys[4] = {r.y, r.y + b, r.y + r.height - b, r.y + r.height};
    const float us[4] = {0.0f, uvBorder.x, 1.0f - uvBorder.x, 1.0f};
    const float vs[4] = {1.0f, 1.0f - uvBorder.y, uvBorder.y, 0.0f}; // top of the picture first
    // The middle shows only texels at least `border` in from the picture's edges (filtering reads one
    // further out): when they are all opaque white, it is the colour alone, and opaque at full alpha.
    auto within = [&](int inset) {
        // With a border of 8, the inset may be at most 7, which keeps that one extra texel inside
        // the uniform area. The picture must also be at least 16 texels each way, or the borders
        // would meet.
        return inset >= 0 && inset <= static_cast<int>(border) - 1 &&
               border * 2.0f <= static_cast<float>(std::min(texture->width(), texture->height()));
    };
    const bool whiteMiddle = within(texture->whiteBorder());
    const bool opaqueMiddle = colour.a >= 1.0f && within(texture->opaqueBorder());
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const Rect slice{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            const bool middle = i == 1 && j == 1;
            // Dropping the texture makes the middle a plain rectangle, which can be cut and which
            // addRect itself makes an occluder at full alpha.
            addRect(slice, middle && whiteMiddle ? nullptr : texture, colour,
                    {us[i], vs[j + 1], us[i + 1], vs[j]});
            // An opaque middle that is not white keeps its texture, so it is added as an occluder
            // here.
            if (middle && opaqueMiddle && !whiteMiddle && slice.width > 0.0f && slice.height > 0.0f)
                addOccluder(slice);
        }
}

void OverlayPass::pushClip(const Rect& rect) {
    Rect r = rect;
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        const float x1 = std::min(r.x + r.width, o.x + o.width),
                    y1 = std::min(r.y + r.height, o.y + o.height);
        // Nested clips can only shrink. Clips that do not meet give size 0, which draws nothing,
        // where GL would refuse a negative size.
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(r);
}

void OverlayPass::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void OverlayPass::setTransform(const glm::mat3& transform) {
    transform_ = transform;
    // Setting exactly the identity brings back cutting and occluders.
    transformed_ = transform != glm::mat3(1.0f);
}

void OverlayPass::drawOccluders(VertexBatch& batch, Renderer::Stats& stats) {
    if (occluders_.empty()) return;
    drawn_.clear();
    for (const Rect& r : occluders_)
        addRectVertices(r, glm::vec4(1.0f), drawn_);
    batch.begin(pixelMatrix());
    batch.upload(drawn_);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    // GL writes no depth while the depth test is off, so it is enabled with a comparison that
    // passes everywhere.
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_ALWAYS);
    gl::DepthMask(GL_TRUE);
    gl::DepthRangef(0.0f, 0.0f); // the near plane, in front of everything
    // Depth alone is written; the colours come later, in draw().
    gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    batch.draw(0, true, 0, static_cast<uint32_t>(drawn_.size()));
    ++stats.drawCalls;
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::DepthRangef(0.0f, 1.0f);
    gl::DepthFunc(GL_LEQUAL);
}

void OverlayPass::emitVisible(const Item& item) {
    // Starts after the item's own occluders, which would otherwise hide the item itself.
    const std::span<const Rect> later(occluders_.begin() + item.occludersBefore, occluders_.end());
    for (const Rect& o : later)
        if (contains(o, item.bounds)) return; // painted over whole
    if (!item.plainRect) {
        drawn_.insert(drawn_.end(), vertices_.begin() + item.first,
                      vertices_.begin() + item.first + item.count);
        return;
    }
    pieces_.assign(1, item.bounds);
    for (const Rect& o : later) {
        // Counts pieces, not occluders. Cutting can turn one piece into four, so the list may end
        // above the limit. Stopping early costs only some overdraw, as the later opaque shapes
        // still paint over what is left.
        if (pieces_.size() >= kMaxPieces) break;
        cut_.clear();
        for (const Rect& p : pieces_)
            if (overlaps(p, o))
                subtract(p, o, cut_);
            else
                cut_.push_back(p);
        pieces_.swap(cut_);
    }
    // The corners of a plain rectangle share one colour, so the first vertex speaks for all
    // pieces.
    const glm::vec4 colour = vertices_[item.first].colour;
    for (const Rect& p : pieces_)
        addRectVertices(p, colour, drawn_);
}

void OverlayPass::describe(FrameDamage& damage) const {
    for (const Item& item : items_) {
        FrameDamage::Print print;
        print.add(vertices_.data() + item.first, item.count * sizeof(BatchVertex))
            .add(item.texture)
            .add(item.plainRect)
            .add(item.blend)
            .add(item.scissor.has_value());
        if (item.scissor) print.add(*item.scissor);
        // The bounds, from the bottom-left corner, within the clip.
        const Rect& b = item.bounds;
        FrameDamage::Rect r{
            static_cast<int>(std::floor(b.x)) - 1, frame_.y - static_cast<int>(std::ceil(b.y + b.height)) - 1,
            static_cast<int>(std::ceil(b.x + b.width)) + 1, frame_.y - static_cast<int>(std::floor(b.y)) + 1};
        if (item.scissor) {
            const glm::ivec4& c = *item.scissor;
            r = {std::max(r.x, c.x), std::max(r.y, c.y), std::min(r.z, c.x + c.z), std::min(r.w, c.y + c.w)};
        }
        r = {std::max(r.x, 0), std::max(r.y, 0), std::min(r.z, frame_.x), std::min(r.w, frame_.y)};
        damage.addOrdered(print, FrameDamage::empty(r) ? FrameDamage::kNone : r);
    }
}

void OverlayPass::draw(VertexBatch& batch, Renderer::Stats& stats,
                       const std::optional<glm::ivec4>& frameClip) {
    if (items_.empty()) return;
    // The visible vertices, and the draws of neighbours that share texture, colouring and clip.
    struct Draw {
        uint32_t first, count;
        unsigned texture;
        bool flat;
        std::optional<glm::ivec4> scissor;
        Renderer::Blend blend;
    };
    std::vector<Draw> draws;
    drawn_.clear();
    for (const Item& item : items_) {
        const auto first = static_cast<uint32_t>(drawn_.size());
        emitVisible(item);
        const auto count = static_cast<uint32_t>(drawn_.size()) - first;
        if (count == 0) continue;
        if (draws.empty() || draws.back().texture != item.texture || draws.back().flat != item.flat ||
            draws.back().scissor != item.scissor || draws.back().blend != item.blend)
            draws.push_back({first, 0, item.texture, item.flat, item.scissor, item.blend});
        draws.back().count += count;
    }
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    BlendedPass::setBlend(Renderer::Blend::Alpha);
    batch.begin(pixelMatrix());
    batch.upload(drawn_);
    for (const Draw& d : draws) {
        std::optional<glm::ivec4> clip = d.scissor; // x, y, width, height
        if (frameClip) {
            const glm::ivec4& f = *frameClip; // x0, y0, x1, y1
            const glm::ivec4 c =
                clip ? glm::ivec4(clip->x, clip->y, clip->x + clip->z, clip->y + clip->w) : f;
            const glm::ivec4 both(std::max(c.x, f.x), std::max(c.y, f.y), std::min(c.z, f.z),
                                  std::min(c.w, f.w));
            clip = glm::ivec4(both.x, both.y, std::max(0, both.z - both.x), std::max(0, both.w - both.y));
        }
        if (clip) {
            gl::Enable(GL_SCISSOR_TEST);
            gl::Scissor(clip->x, clip->y, clip->z, clip->w);
        } else {
            gl::Disable(GL_SCISSOR_TEST);
        }
        BlendedPass::setBlend(d.blend);
        batch.draw(d.texture, d.flat, d.first, d.count);
        ++stats.drawCalls;
    }
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
    begin(frame_);
}

} // namespace engine
