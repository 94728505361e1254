#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/geometry/MeshFactory.h"
#include "engine/platform/GL.h"
#include "engine/render/BlendedPass.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/KeptFrame.h"
#include "engine/render/LitShaders.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/OpaquePass.h"
#include "engine/render/OverlayPass.h"
#include "engine/render/PngFile.h"
#include "engine/render/SceneLights.h"
#include "engine/render/SceneQueue.h"
#include "engine/render/ShadowCasters.h"
#include "engine/render/ShadowPass.h"
#include "engine/render/StillCasters.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/VertexBatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>

namespace engine {

namespace {

// corners: bottom-left, bottom-right, top-right, top-left
void addQuad(std::vector<BatchVertex>& out, const std::array<glm::vec3, 4>& corners, const glm::vec4& uv,
             const glm::vec4& colour) {
    const BatchVertex v[4] = {{corners[0], {uv.x, uv.y}, colour},
                              {corners[1], {uv.z, uv.y}, colour},
                              {corners[2], {uv.z, uv.w}, colour},
                              {corners[3], {uv.x, uv.w}, colour}};
    // Two triangles, 0-1-2 and 0-2-3, share the diagonal from bottom-left to top-right, both
    // counter-clockwise as the corners are listed.
    out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

} // namespace

// The frame's passes: each camera's queued 3D draws are culled and batched, the shadow map drawn, then
// the opaque and the blended meshes and vertex items; the overlay goes over them at the end of the frame.
struct Renderer::Impl {
    Texture white = Texture::solid(glm::vec4(1.0f));
    Texture dot = Texture::circle(64, 1.0f);
    VertexBatch batch;
    MeshBatcher batcher;
    SceneLights lights;
    LitShaders lit;
    ShadowPass shadow;
    // Members are constructed in the order they are declared, so lit and batcher must stay above
    // opaque, opaque and batch above blended, and text above layout.
    OpaquePass opaque{lit, batcher};
    BlendedPass blended{opaque, batch};
    OverlayPass overlay;
    TextRenderer text;
    TextLayout layout{text};
    TextureLibrary pictures;
    // Filled on first use. A std::map does not move its entries when it grows, so references from
    // primitive() stay valid as further shapes are added.
    std::map<Primitive, Mesh> primitives;
    SceneQueue queue;

    int quality = 4;
    glm::ivec2 frame{1, 1};
    glm::vec4 clearColour{0.0f};
    bool clearPending = false; // the frame is cleared once the shadow map is drawn: one pass less
    CameraView camera;
    // stats grows while the frame is built; lastStats is the copy of the last finished frame that
    // callers see.
    Stats stats, lastStats;
    int glErrorsReported = 0;

    // Reused from pass to pass.
    std::vector<BatchVertex> vertices;
    std::vector<const SceneQueue::MeshDraw*> visible, casters, receivers;
    ShadowCasters casterChoice;
    std::vector<const Mesh*> convex;
    std::vector<glm::vec4> casterBounds, moverBounds;
    StillCasters still;
    std::vector<const SceneQueue::MeshDraw*> movers, keptCasters;
    int keptAge = 0; // frames since the kept shadow map was drawn
    bool redrawKept = false;
    std::vector<MeshBatcher::Group> keptGroups, casterGroups, opaqueGroups, blendedGroups;
    std::vector<SceneQueue::BlendItem> ordered;
    std::vector<glm::vec3> points;
    // The 3D passes of the frame, as prepared.
    glm::mat4 viewProjection{1.0f}, light{1.0f};
    ShadowPass::Area shadowArea{0, 0, 0, 0}; // the part of the shadow map looked up
    MeshBatcher::Planes planes{};
    bool withShadows = false;

    // Kept frames: only what changed is drawn again.
    bool keepFrames = false;
    FrameDamage damage;
    KeptFrame kept;
    bool keptStale = true;     // the kept frame does not hold the last frame's picture
    bool unchanged = false;    // the last frame showed what the one before did, and was not drawn
    bool flushedEarly = false; // a camera's draws were drawn before the frame's end (several cameras)
    int wholeFrames = 0;       // frames in a row that changed almost all over
    unsigned target = 0;       // the framebuffer the frame is drawn into
    std::optional<glm::ivec4> frameClip; // x0, y0, x1, y1 of what is drawn again

    Impl() {
        // The plainest mesh program now, so that a driver that cannot build it fails here.
        lit.use({.lit = true}, 0);
    }

    bool shadows() const { return quality >= 3; }

    const Mesh& primitive(Primitive shape) {
        // None has no mesh of its own and yields the box here, so the function can return a
        // reference in every case. drawPrimitive() leaves None out before it gets this far.
        if (shape == Primitive::None) shape = Primitive::Box;
        auto it = primitives.find(shape);
        if (it == primitives.end()) it = primitives.emplace(shape, Mesh(MeshFactory::primitive(shape))).first;
        return it->second;
    }

    float depthOf(const glm::vec3& p) const { return SceneQueue::depthOf(camera, p); }

    void ensureCleared() {
        if (!clearPending) return;
        clearPending = false;
        applyFrameClip();
        gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl::DepthMask(GL_TRUE);
        gl::ClearColor(clearColour.r, clearColour.g, clearColour.b, clearColour.a);
        gl::ClearDepthf(1.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The part of the frame drawn again this frame (all of it unless a kept frame is drawn over).
    void applyFrameClip() const {
        if (!frameClip) {
            gl::Disable(GL_SCISSOR_TEST);
            return;
        }
        const glm::ivec4& c = *frameClip;
        gl::Enable(GL_SCISSOR_TEST);
        gl::Scissor(c.x, c.y, c.z - c.x, c.w - c.y);
    }

    // Queues what the caller has just put into `vertices`; the array must be cleared and refilled
    // before each call, or the previous draw's triangles would come along.
    void queueVertices(const Texture* texture, Blend blend, int order, float depth) {
        queue.addVertices(vertices, VertexBatch::textureOf(texture), VertexBatch::flatColoured(vertices),
                          blend, order, depth);
    }

    // The camera's queued 3D things, culled, grouped and their shadow casters chosen, ready to draw;
    // false when there is nothing to draw. At the end of the frame the overlay is known: what it covers
    // opaquely is left out.
    bool prepare3D(bool atFrameEnd) {
        if (queue.empty()) return false;
        if (atFrameEnd && overlay.coversFrame()) {
            stats.meshesCulled += static_cast<int>(queue.opaque.size() + queue.blendedMeshes.size());
            queue.clear();
            return false;
        }
        viewProjection = camera.viewProjection();
        planes = MeshBatcher::frustumPlanes(viewProjection);
        lights.choose(camera.position);
        batcher.begin();

        visible.clear();
        for (SceneQueue::MeshDraw& d : queue.opaque) {
            if (!MeshBatcher::sphereVisible(planes, d.centre, d.radius)) {
                ++stats.meshesCulled;
                continue;
            }
            d.lights = lights.reaching(d.centre, d.radius);
            visible.push_back(&d);
        }

        withShadows =
            shadows() && lights.sunCastsShadows() && !queue.opaque.empty() && shadow.prepare(quality);
        light = glm::mat4(1.0f);
        casterGroups.clear();
        casters.clear();
        receivers.clear();
        if (withShadows) {
            light = shadow.lightMatrix(camera, lights.lights().sun.direction);
            for (const SceneQueue::MeshDraw* d : visible)
                if (d->lit) receivers.push_back(d);
            for (const SceneQueue::MeshDraw& d : queue.blendedMeshes)
                if (d.lit) receivers.push_back(&d);
            convex.clear();
            for (const auto& entry : primitives)
                convex.push_back(&entry.second); // all of them are convex
            const auto box = primitives.find(Primitive::Box);
            casterChoice.setConvex(convex, box != primitives.end() ? &box->second : nullptr);
            casterChoice.setView(planes, shadow.lookupReach());
            casterChoice.choose(queue.opaque, receivers, MeshBatcher::frustumPlanes(light), lights.toSun(),
                                camera.position, casters, casterBounds);
            stats.castersLeftOut += casterChoice.leftOut();
            shadowArea = shadow.sampledArea(light, viewProjection, receivers);
            chooseMovers();
            batcher.group(movers, true, casterGroups);
        }

        opaqueGroups.clear();
        batcher.group(visible, false, opaqueGroups);
        blendedGroups.clear();
        for (SceneQueue::MeshDraw& d : queue.blendedMeshes) {
            d.lights = lights.reaching(d.centre, d.radius);
            blendedGroups.push_back(batcher.single(d));
        }
        batcher.upload();
        return true;
    }

    // Splits the frame's shadow casters into those drawn from the kept map and those drawn over it, and
    // chooses the still casters of the kept map again when it is to be drawn again: when the frame's map
    // leaves it, when one of its casters moved or went, or when casters that settled since are missing
    // from it (then only every so many frames, as settling casters may move again).
    void chooseMovers() {
        static constexpr int kSettleFrames = 10;
        still.update(queue.opaque);
        ++keptAge;
        auto split = [&] {
            movers.clear();
            moverBounds.clear();
            bool settled = false;
            for (size_t i = 0; i < casters.size(); ++i) {
                if (still.kept(*casters[i])) {
                    ++stats.castersKept;
                    continue;
                }
                settled = settled || still.still(*casters[i]);
                movers.push_back(casters[i]);
                moverBounds.push_back(casterBounds[i]);
            }
            return settled;
        };
        const bool settled = split();
        keptGroups.clear();
        redrawKept =
            !shadow.keptHolds(shadowArea) || !still.intact() || (settled && keptAge >= kSettleFrames);
        if (!redrawKept) return;
        keptAge = 0;
        const MeshBatcher::Planes keptView = MeshBatcher::frustumPlanes(shadow.placeKept());
        keptCasters.clear();
        for (const SceneQueue::MeshDraw& d : queue.opaque)
            if (d.castsShadows && still.still(d) && MeshBatcher::sphereVisible(keptView, d.centre, d.radius))
                keptCasters.push_back(&d);
        still.keep(keptCasters);
        stats.castersKept = 0;
        split();
        batcher.group(keptCasters, true, keptGroups);
    }

    void draw3D(bool atFrameEnd) {
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(GL_LEQUAL);
        gl::Enable(GL_CULL_FACE);
        gl::CullFace(GL_BACK);
        gl::FrontFace(GL_CCW);
        gl::Disable(GL_BLEND);
        if (withShadows) {
            shadow.draw(light, casterGroups, moverBounds, shadowArea, redrawKept ? &keptGroups : nullptr,
                        batcher, frame, target, stats);
            gl::ActiveTexture(GL_TEXTURE1);
            gl::BindTexture(GL_TEXTURE_2D, shadow.texture());
        }
        applyFrameClip();
        ensureCleared();
        if (atFrameEnd) overlay.drawOccluders(batch, stats);
        if (withShadows)
            lit.begin({viewProjection, shadow.lookupMatrix(), shadow.lookupBounds(), shadow.normalOffset(),
                       &lights});
        else
            lit.begin({viewProjection, light, {0.0f, 0.0f, 1.0f, 1.0f}, 0.0f, &lights});
        opaque.draw(opaqueGroups, withShadows, stats);
        blended.draw(queue, blendedGroups, planes, viewProjection, withShadows, stats);
        gl::BindVertexArray(0);
        queue.clear();
    }

    // Draws the camera's queued 3D things.
    void flush3D(bool atFrameEnd) {
        if (prepare3D(atFrameEnd)) draw3D(atFrameEnd);
    }

    // What the frame shows, for telling what changed since the last one.
    void describe(bool has3D) {
        damage.begin(frame, has3D ? viewProjection : glm::mat4(1.0f));
        FrameDamage::Print whole;
        whole.add(clearColour).add(quality).add(has3D).add(withShadows).add(FrameDamage::resourceRevision());
        if (has3D) {
            const Lights& l = lights.lights();
            whole.add(camera.position).add(l.sunEnabled).add(l.sun.direction).add(l.sun.colour);
            whole.add(l.sun.intensity).add(l.sun.castsShadows).add(l.ambient);
            for (const PointLight& p : l.points)
                whole.add(p);
        }
        damage.addWhole(whole);
        if (!has3D) {
            overlay.describe(damage);
            return;
        }
        auto printOf = [](const SceneQueue::MeshDraw& d) {
            FrameDamage::Print p;
            p.add(d.mesh).add(d.instance).add(d.texture).add(d.textured).add(d.lit).add(d.castsShadows);
            return p.add(d.mirrored).add(d.lights);
        };
        auto boxOf = [](const SceneQueue::MeshDraw& d) {
            const glm::vec3 lo = d.mesh->boundsMin(), hi = d.mesh->boundsMax();
            return glm::scale(glm::translate(d.instance.model, (lo + hi) * 0.5f), hi - lo);
        };
        for (const SceneQueue::MeshDraw* d : visible)
            damage.addMesh(printOf(*d), d->centre, d->radius);
        // The blended things in the order they are drawn.
        ordered.assign(queue.blendItems.begin(), queue.blendItems.end());
        std::sort(ordered.begin(), ordered.end(),
                  [](const SceneQueue::BlendItem& a, const SceneQueue::BlendItem& b) {
                      if (a.order != b.order) return a.order < b.order;
                      if (a.depth != b.depth) return a.depth > b.depth;
                      return a.sequence < b.sequence;
                  });
        for (const SceneQueue::BlendItem& item : ordered) {
            if (item.mesh >= 0) {
                const SceneQueue::MeshDraw& d = queue.blendedMeshes[static_cast<size_t>(item.mesh)];
                glm::vec3 corners[8];
                const glm::mat4 box = boxOf(d);
                for (int k = 0; k < 8; ++k)
                    corners[k] = glm::vec3(box * glm::vec4(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f,
                                                           k & 4 ? 0.5f : -0.5f, 1.0f));
                damage.addOrderedPoints(printOf(d), corners, 8);
                continue;
            }
            FrameDamage::Print p;
            p.add(queue.blendVertices.data() + item.first, item.count * sizeof(BatchVertex));
            p.add(item.order).add(item.texture).add(item.flat).add(item.blend);
            points.clear();
            for (uint32_t i = item.first; i < item.first + item.count; ++i)
                points.push_back(queue.blendVertices[i].position);
            damage.addOrderedPoints(p, points.data(), points.size());
        }
        overlay.describe(damage);
        if (withShadows) {
            damage.setLight(light);
            for (const SceneQueue::MeshDraw* d : casters) {
                FrameDamage::Print p;
                damage.addCaster(p.add(d->mesh).add(d->instance.model).add(d->mirrored), d->centre,
                                 d->radius);
            }
            for (const SceneQueue::MeshDraw* d : receivers)
                damage.addReceiver(boxOf(*d));
        }
    }

    // Picks where the frame is drawn and what of it: a kept frame redrawn where it changed, or the
    // window's framebuffer whole. False when nothing changed at all.
    bool chooseTarget(bool has3D) {
        target = 0;
        frameClip.reset();
        stats.pixelsRedrawn = frame.x * frame.y;
        if (!keepFrames || flushedEarly) {
            damage.forget();
            keptStale = true;
            return true;
        }
        describe(has3D);
        FrameDamage::Rect redraw = damage.finish();
        const FrameDamage::Rect whole{0, 0, frame.x, frame.y};
        // What changed decides. Frames that change all over are drawn straight into the window (and the
        // kept frame let go, or not made yet); once a frame changes less, the kept frame is drawn whole
        // once, and then only what changes.
        const bool most = FrameDamage::area(redraw) * 10 > FrameDamage::area(whole) * 6;
        wholeFrames = most ? wholeFrames + 1 : 0;
        if (most && (wholeFrames > 1 || keptStale)) {
            keptStale = true;
            kept.release();
            return true;
        }
        bool fresh = false;
        if (!kept.prepare(frame, fresh)) {
            damage.forget();
            return true;
        }
        if (fresh || keptStale) redraw = whole;
        target = kept.framebuffer();
        keptStale = false;
        stats.pixelsRedrawn = static_cast<int>(FrameDamage::area(redraw));
        if (FrameDamage::empty(redraw)) return false;
        if (redraw != whole) frameClip = redraw;
        return true;
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

void Renderer::setKeepFrames(bool keep) {
    impl_->keepFrames = keep;
    if (!keep) impl_->kept.release();
    impl_->keptStale = true;
    impl_->unchanged = false;
}

void Renderer::setQuality(int index) {
    // Levels run from 0 to 5, so 9 becomes 5 and -1 becomes 0.
    impl_->quality = std::clamp(index, 0, 5);
}
int Renderer::quality() const {
    return impl_->quality;
}
bool Renderer::shadowsEnabled() const {
    return impl_->shadows();
}
float Renderer::particleFraction() const {
    // ParticleSystem::effectiveMaxParticles() halves at the same levels; the two thresholds have
    // to change together.
    return impl_->quality <= 1 ? 0.5f : 1.0f;
}

void Renderer::beginFrame(glm::ivec2 pixelSize, const glm::vec4& clearColour) {
    Impl& m = *impl_;
    m.frame = glm::max(pixelSize, glm::ivec2(1));
    m.stats = {};
    m.queue.beginFrame();
    m.camera = CameraView{};
    m.camera.pixelSize = glm::vec2(m.frame);
    m.overlay.begin(m.frame);
    m.clearColour = clearColour;
    m.clearPending = true;
    m.flushedEarly = false;
    m.target = 0;
    m.frameClip.reset();
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, m.frame.x, m.frame.y);
}

void Renderer::setCamera(const CameraView& camera, bool clearDepth) {
    Impl& m = *impl_;
    if (!m.queue.empty()) m.flushedEarly = true; // straight into the window: this frame is not kept
    m.flush3D(false);
    m.camera = camera;
    m.camera.pixelSize = glm::vec2(m.frame);
    if (clearDepth && !m.clearPending) {
        gl::DepthMask(GL_TRUE);
        gl::Clear(GL_DEPTH_BUFFER_BIT);
    }
}

const CameraView& Renderer::camera() const {
    return impl_->camera;
}

// Lights are matched to meshes when the queue is flushed, not at the draw call, so lights set
// after a draw but before the flush apply to it too.
void Renderer::setLights(const Lights& lights) {
    impl_->lights.set(lights);
}

void Renderer::drawMesh(const Mesh& mesh, const glm::mat4& model, const Material& material) {
    impl_->queue.addMesh(mesh, model, material, impl_->camera, impl_->white.id());
}

void Renderer::drawPrimitive(Primitive shape, const glm::mat4& model, const Material& material) {
    if (shape == Primitive::None) return;
    drawMesh(impl_->primitive(shape), model, material);
}

// A tint of (1, 1, 1, 0.5) keeps each part's colour and halves its alpha. Parts without a shape
// are skipped, but i still counts them, so matrices and parts stay in step.
void Renderer::drawModel(const Model& model, const glm::mat4& world, const glm::vec4& tint) {
    std::vector<glm::mat4> matrices = model.partMatrices();
    Material material;
    for (size_t i = 0; i < model.parts.size(); ++i) {
        if (model.parts[i].shape == Primitive::None) continue;
        material.colour = model.parts[i].colour * tint;
        drawPrimitive(model.parts[i].shape, world * matrices[i], material);
    }
}

const Mesh& Renderer::primitiveMesh(Primitive shape) {
    return impl_->primitive(shape);
}

void Renderer::drawBillboards(std::span<const Billboard> billboards, const Texture* texture, Blend blend,
                              int sortingOrder) {
    Impl& m = *impl_;
    if (billboards.empty()) return;
    const glm::vec3 right = m.camera.right(), up = m.camera.up();
    std::vector<size_t> order(billboards.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::vector<float> depths(billboards.size());
    // The batch is queued as one item, so it gets one depth, the mean of its billboards: depths 2
    // and 6 give 4. Against other blended things it is ordered as a whole.
    float total = 0.0f;
    for (size_t i = 0; i < billboards.size(); ++i)
        total += depths[i] = m.depthOf(billboards[i].position);
    // Alpha blending depends on order, so the deepest billboards come first. Indices are sorted,
    // leaving the caller's span untouched.
    if (blend == Blend::Alpha)
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return depths[a] > depths[b]; });
    m.vertices.clear();
    m.vertices.reserve(billboards.size() * 6);
    for (size_t i : order) {
        const Billboard& b = billboards[i];
        // Both axes turn together in the camera's plane. At 90 degrees r points down and u points
        // right, so positive angles turn clockwise on screen. The half size makes a billboard of
        // size 2 reach 1 unit each way from its position.
        const float a = glm::radians(b.rotation), h = b.size * 0.5f;
        const glm::vec3 r = (right * std::cos(a) - up * std::sin(a)) * h;
        const glm::vec3 u = (up * std::cos(a) + right * std::sin(a)) * h;
        addQuad(m.vertices, {b.position - r - u, b.position + r - u, b.position + r + u, b.position - r + u},
                b.uv, b.colour);
    }
    m.queueVertices(texture ? texture : &m.dot, blend, sortingOrder,
                    total / static_cast<float>(billboards.size()));
}

void Renderer::drawLine(std::span<const LinePoint> points, const Texture* texture, Blend blend,
                        int sortingOrder) {
    Impl& m = *impl_;
    if (points.size() < 2) return;
    // The total length is needed before the first point is placed, because u runs from 0 to 1 over
    // the whole line. Points at 0, 1 and 4 along it get u of 0, 0.25 and 1.
    float length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i)
        length += glm::length(points[i].position - points[i - 1].position);
    std::vector<std::pair<BatchVertex, BatchVertex>> edges;
    float along = 0.0f, depth = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        const LinePoint& p = points[i];
        if (i > 0) along += glm::length(p.position - points[i - 1].position);
        // The direction at a point runs from its previous neighbour to its next; at the two ends
        // the point itself stands in for the missing one.
        const glm::vec3 tangent =
            points[std::min(i + 1, points.size() - 1)].position - points[i > 0 ? i - 1 : 0].position;
        // An orthographic camera looks the same way everywhere, so the direction to it does not
        // depend on the point.
        const glm::vec3 toCamera =
            m.camera.orthographic ? -m.camera.forward() : m.camera.position - p.position;
        glm::vec3 side = glm::cross(tangent, toCamera);
        // The cross product vanishes when the line runs straight at the camera or neighbouring
        // points coincide; normalizing it would then give NaN, so the camera's right is used.
        side = glm::length(side) > 1e-6f ? glm::normalize(side) : m.camera.right();
        side *= p.width * 0.5f;
        const float u = length > 0.0f ? along / length : 0.0f;
        edges.push_back({{p.position - side, {u, 0.0f}, p.colour}, {p.position + side, {u, 1.0f}, p.colour}});
        depth += m.depthOf(p.position);
    }
    m.vertices.clear();
    m.vertices.reserve((edges.size() - 1) * 6);
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        // Neighbouring segments share the pair of edge vertices at their common point, so bends
        // leave no gap. Three points make two segments and 12 vertices.
        const auto& [a0, a1] = edges[i];
        const auto& [b0, b1] = edges[i + 1];
        m.vertices.insert(m.vertices.end(), {a0, b0, b1, a0, b1, a1});
    }
    m.queueVertices(texture, blend, sortingOrder, depth / static_cast<float>(points.size()));
}

void Renderer::drawSprite(const Texture* texture, const glm::mat4& model, glm::vec2 size,
                          const glm::vec4& colour, int sortingOrder, const glm::vec4& uvRect) {
    Impl& m = *impl_;
    const glm::vec2 h = size * 0.5f;
    auto at = [&](float x, float y) { return glm::vec3(model * glm::vec4(x, y, 0.0f, 1.0f)); };
    m.vertices.clear();
    addQuad(m.vertices, {at(-h.x, -h.y), at(h.x, -h.y), at(h.x, h.y), at(-h.x, h.y)}, uvRect, colour);
    // The sprite is centred on the model's origin, and that point, the matrix's last column, sets
    // its depth for sorting.
    m.queueVertices(texture, Blend::Alpha, sortingOrder, m.depthOf(glm::vec3(model[3])));
}

void Renderer::drawText3D(std::string_view text, const glm::mat4& model, const TextStyle& style,
                          int sortingOrder) {
    Impl& m = *impl_;
    const std::optional<TextLayout::WorldQuad> quad = m.layout.world(text, model, style);
    // The layout may give no quad for a text; nothing is queued then.
    if (!quad) return;
    m.vertices.clear();
    addQuad(m.vertices, quad->corners, {0, 0, 1, 1}, style.colour);
    m.queueVertices(quad->texture, Blend::Alpha, sortingOrder, m.depthOf(glm::vec3(model[3])));
}

// Like the other 2D calls, this only adds to the overlay, so it ends up over the 3D scene whether
// it is called before or after the 3D draws.
void Renderer::drawRect(const Rect& rect, const glm::vec4& colour) {
    impl_->overlay.addRect(rect, nullptr, colour, {0, 0, 1, 1});
}

void Renderer::drawImage(const Rect& rect, const Texture* texture, const glm::vec4& colour,
                         const glm::vec4& uvRect) {
    impl_->overlay.addRect(rect, texture, colour, uvRect);
}

void Renderer::drawImageFilled(const Rect& rect, const Texture* texture, const glm::vec4& colour, Fill fill,
                               float amount) {
    impl_->overlay.addFilled(rect, texture, colour, fill, amount);
}

void Renderer::drawImageSliced(const Rect& rect, const Texture* texture, float border,
                               const glm::vec4& colour) {
    impl_->overlay.addSliced(rect, texture, border, colour);
}

Renderer::Rect Renderer::drawText(std::string_view text, const Rect& rect, const TextStyle& style) {
    const std::optional<TextLayout::Placed> placed = impl_->layout.overlay(text, rect, style);
    if (!placed) return {};
    impl_->overlay.addRect(placed->rect, placed->texture, style.colour, {0, 0, 1, 1});
    return placed->glyphs;
}

glm::vec2 Renderer::measureText(std::string_view text, const TextStyle& style, float wrapWidth) {
    return impl_->layout.measure(text, style, wrapWidth);
}

// Indices are expanded into plain triangles for the overlay. Seven indices make two triangles and
// the last is ignored; a triangle with an index past the vertices is skipped with a warning while
// the others are kept.
void Renderer::drawMesh2D(std::span<const Vertex2D> vertices, std::span<const uint32_t> indices,
                          const Texture* texture, Blend blend) {
    std::vector<Vertex2D> triangles;
    triangles.reserve(indices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
            indices[i + 2] >= vertices.size()) {
            Log::warning("Renderer: drawMesh2D index out of range; triangle skipped");
            continue;
        }
        for (size_t k = 0; k < 3; ++k)
            triangles.push_back(vertices[indices[i + k]]);
    }
    impl_->overlay.addTriangles(texture, triangles, blend);
}

void Renderer::pushClip(const Rect& rect) {
    impl_->overlay.pushClip(rect);
}

void Renderer::popClip() {
    impl_->overlay.popClip();
}

void Renderer::setOverlayTransform(const glm::mat3& transform) {
    impl_->overlay.setTransform(transform);
}

void Renderer::endFrame() {
    Impl& m = *impl_;
    const bool has3D = m.prepare3D(true);
    m.unchanged = !m.chooseTarget(has3D);
    if (!m.unchanged) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, m.target);
        if (has3D) m.draw3D(true);
        m.ensureCleared();
        m.overlay.draw(m.batch, m.stats, m.frameClip);
        if (m.target) m.kept.show();
    } else {
        m.queue.clear();
        m.overlay.begin(m.frame);
    }
    gl::Disable(GL_SCISSOR_TEST);
    m.frameClip.reset();
    m.text.endFrame();
    m.lastStats = m.stats;
    if (GLenum error = gl::GetError(); error != GL_NO_ERROR && m.glErrorsReported < 5) {
        ++m.glErrorsReported;
        Log::warning("Renderer: OpenGL error " + std::to_string(error) + " in this frame");
    }
}

glm::ivec2 Renderer::frameSize() const {
    return impl_->frame;
}

Renderer::Stats Renderer::stats() const {
    return impl_->lastStats;
}

bool Renderer::frameUnchanged() const {
    return impl_->unchanged;
}

std::vector<uint8_t> Renderer::readPixels() const {
    const glm::ivec2 f = impl_->frame;
    const size_t row = static_cast<size_t>(f.x) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(f.y));
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    // A frame that was not drawn is in the kept frame only.
    if (impl_->unchanged) gl::BindFramebuffer(GL_READ_FRAMEBUFFER, impl_->kept.framebuffer());
    gl::ReadPixels(0, 0, f.x, f.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL's first row is the bottom one.
    std::vector<uint8_t> out(raw.size());
    for (int y = 0; y < f.y; ++y)
        std::copy_n(raw.data() + row * static_cast<size_t>(f.y - 1 - y), row,
                    out.data() + row * static_cast<size_t>(y));
    return out;
}

bool Renderer::saveScreenshotPNG(const std::string& path) const {
    std::string error;
    if (PngFile::write(path, readPixels(), impl_->frame.x, impl_->frame.y, error)) return true;
    Log::error("Renderer: " + error);
    return false;
}

TextRenderer& Renderer::textRenderer() {
    return impl_->text;
}

TextureLibrary& Renderer::pictures() {
    return impl_->pictures;
}

} // namespace engine
