#include "engine/render/ShadowPass.h"

#include "engine/core/Log.h"
#include "engine/platform/GL.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderSources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

namespace engine {

ShadowPass::ShadowPass()
    : depth_("shadow depth", std::string(shader_sources::depthVert), std::string(shader_sources::depthFrag)) {
    matrix_ = depth_.location("uMatrix");
}

ShadowPass::~ShadowPass() {
    release();
}

void ShadowPass::release() {
    const unsigned framebuffers[2] = {framebuffer_, keptFramebuffer_}, textures[2] = {texture_, keptTexture_};
    for (int i = 0; i < 2; ++i) {
        if (framebuffers[i]) gl::DeleteFramebuffers(1, &framebuffers[i]);
        if (textures[i]) gl::DeleteTextures(1, &textures[i]);
    }
    framebuffer_ = texture_ = keptFramebuffer_ = keptTexture_ = 0;
    size_ = keptSize_ = 0;
    placed_ = kept_ = Placement{};
    keptEmpty_ = true;
    keptMade_ = false;
    dirty_ = {0, 0, 0, 0};
    drawnFrom_.clear();
}

namespace {

// 16 bits hold the depths finely enough over the sun's 199 units (3 mm), and halve what each lookup and
// copy moves through memory against 24 (kept in 32 bits).
constexpr GLenum kDepthFormat = GL_DEPTH_COMPONENT16, kDepthType = GL_UNSIGNED_SHORT;

// A depth texture of `size` texels square and a framebuffer that draws into it; false when it cannot be
// drawn into.
bool makeDepthTarget(int size, GLint filter, bool compared, unsigned& texture, unsigned& framebuffer) {
    gl::GenTextures(1, &texture);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::TexImage2D(GL_TEXTURE_2D, 0, kDepthFormat, size, size, 0, GL_DEPTH_COMPONENT, kDepthType, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (compared) {
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    gl::GenFramebuffers(1, &framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    GLenum none = GL_NONE;
    gl::DrawBuffers(1, &none);
    gl::ReadBuffer(GL_NONE);
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

} // namespace

bool ShadowPass::prepare(int quality) {
    const int size = quality >= 4 ? 2048 : 1024;
    if (size == size_) return true;
    if (size == failedSize_) return false;
    release();
    size_ = size;
    // The kept map reaches an eighth of the map beyond it on each side; the looked-up map is as large.
    keptSize_ = size + size / 4;
    const bool complete =
        makeDepthTarget(keptSize_, quality >= 4 ? GL_LINEAR : GL_NEAREST, true, texture_, framebuffer_) &&
        makeDepthTarget(1, GL_NEAREST, false, keptTexture_,
                        keptFramebuffer_); // made full size when first drawn
    if (!complete) {
        Log::error("Renderer: the shadow map cannot be drawn into; shadows are off");
        release();
        failedSize_ = size; // do not try again at this size
        return false;
    }
    return true;
}

// Flattens the inputs into floats so that a plain vector comparison finds a change: 16 for the
// sun's matrix, 8 for each group and 16 for each instance. One group with two instances gives 16 +
// 8 + 32 = 56.
std::vector<float> ShadowPass::inputsOf(const glm::mat4& light,
                                        const std::vector<MeshBatcher::Group>& casters,
                                        const MeshBatcher& batcher) const {
    std::vector<float> inputs(&light[0][0], &light[0][0] + 16);
    for (const MeshBatcher::Group& g : casters) {
        // The mesh by its address, its vertex array and its size and bounds.
        const auto address = reinterpret_cast<uintptr_t>(g.mesh);
        // A float holds whole numbers exactly up to 24 bits, so the address goes in by pieces; as
        // a single float, two nearby meshes could look the same.
        inputs.insert(inputs.end(),
                      {static_cast<float>(address & 0xffffffu),
                       static_cast<float>((address >> 24) & 0xffffffu), static_cast<float>(address >> 48),
                       static_cast<float>(g.mesh->vertexArray()), static_cast<float>(g.mesh->indexCount()),
                       g.mesh->boundsRadius(), g.mirrored ? 1.0f : 0.0f, static_cast<float>(g.count)});
        for (const MeshInstance& i : batcher.instancesOf(g))
            inputs.insert(inputs.end(), &i.model[0][0], &i.model[0][0] + 16);
    }
    return inputs;
}

ShadowPass::Area ShadowPass::texelsOf(glm::vec2 low, glm::vec2 high) const {
    if (!(low.x <= high.x && low.y <= high.y)) return {0, 0, 0, 0};
    const float texelsPerUnit = static_cast<float>(size_) * 0.5f;
    low = glm::clamp(low, -2.0f, 2.0f);
    high = glm::clamp(high, -2.0f, 2.0f);
    const glm::ivec2 t0 = glm::ivec2(glm::floor((low + 1.0f) * texelsPerUnit)) - 1;
    const glm::ivec2 t1 = glm::ivec2(glm::ceil((high + 1.0f) * texelsPerUnit)) + 1;
    return {std::clamp(t0.x, 0, size_), std::clamp(t0.y, 0, size_), std::clamp(t1.x, 0, size_),
            std::clamp(t1.y, 0, size_)};
}

ShadowPass::Area ShadowPass::areaOf(const glm::mat4& light, const std::vector<glm::vec4>& bounds) const {
    // The sun's projection is orthographic: a sphere covers a disc of its radius times the scale.
    const float scale = glm::length(glm::vec3(light[0][0], light[1][0], light[2][0]));
    glm::vec2 low(1e30f), high(-1e30f);
    for (const glm::vec4& b : bounds) {
        const glm::vec2 centre = glm::vec2(light * glm::vec4(glm::vec3(b), 1.0f));
        const float radius = b.w * scale;
        low = glm::min(low, centre - radius);
        high = glm::max(high, centre + radius);
    }
    return texelsOf(low, high);
}

namespace {

// Keeps the part of a convex polygon on the inner side of a plane (normal · p + w >= 0).
void clip(std::vector<glm::vec3>& polygon, const glm::vec4& plane, std::vector<glm::vec3>& scratch) {
    scratch.clear();
    const glm::vec3 n(plane);
    for (size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec3 &a = polygon[i], &b = polygon[(i + 1) % polygon.size()];
        const float da = glm::dot(n, a) + plane.w, db = glm::dot(n, b) + plane.w;
        if (da >= 0.0f) scratch.push_back(a);
        if ((da >= 0.0f) != (db >= 0.0f)) scratch.push_back(a + (b - a) * (da / (da - db)));
    }
    polygon.swap(scratch);
}

} // namespace

ShadowPass::Area ShadowPass::sampledArea(const glm::mat4& light, const glm::mat4& viewProjection,
                                         const std::vector<const SceneQueue::MeshDraw*>& receivers) const {
    // What the camera sees of a box lies in the box clipped to the view: its faces clipped to the view's
    // planes, and the view's corners within the box, span it.
    const MeshBatcher::Planes planes = MeshBatcher::frustumPlanes(viewProjection);
    const glm::mat4 toWorld = glm::inverse(viewProjection);
    glm::vec3 viewCorners[8];
    for (int k = 0; k < 8; ++k) {
        const glm::vec4 p =
            toWorld * glm::vec4(k & 1 ? 1.0f : -1.0f, k & 2 ? 1.0f : -1.0f, k & 4 ? 1.0f : -1.0f, 1.0f);
        viewCorners[k] = glm::vec3(p) / p.w;
    }
    static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    glm::vec2 low(1e30f), high(-1e30f);
    auto take = [&](const glm::vec3& world) {
        const glm::vec2 p(light * glm::vec4(world, 1.0f));
        low = glm::min(low, p);
        high = glm::max(high, p);
    };
    std::vector<glm::vec3> polygon, scratch;
    for (const SceneQueue::MeshDraw* r : receivers) {
        const glm::mat4& m = r->instance.model;
        const glm::vec3 lo = r->mesh->boundsMin(), hi = r->mesh->boundsMax();
        glm::vec3 corners[8];
        for (int k = 0; k < 8; ++k)
            corners[k] =
                glm::vec3(m * glm::vec4(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z, 1.0f));
        for (const auto& face : kFaces) {
            polygon.assign({corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]});
            for (const glm::vec4& plane : planes)
                clip(polygon, plane, scratch);
            for (const glm::vec3& p : polygon)
                take(p);
        }
        if (glm::determinant(glm::mat3(m)) == 0.0f) continue; // flat: it holds no corner of the view
        const glm::mat4 toLocal = glm::inverse(m);
        for (const glm::vec3& c : viewCorners) {
            const glm::vec3 local(toLocal * glm::vec4(c, 1.0f));
            if (!glm::any(glm::lessThan(local, lo)) && !glm::any(glm::greaterThan(local, hi))) take(c);
        }
    }
    // The lookups reach a little beside the points they are made for.
    const float reach = lookupReach() * glm::length(glm::vec3(light[0][0], light[1][0], light[2][0]));
    return texelsOf(low - reach, high + reach);
}

glm::mat4 ShadowPass::matrixOf(const Placement& p, int texels) const {
    const float texel = kShadowDistance * 1.2f / static_cast<float>(size_);
    const glm::vec2 low = glm::vec2(p.origin) * texel, high = glm::vec2(p.origin + texels) * texel;
    // From 99 units toward the sun to 100 beyond where the depths start.
    return glm::orthoLH_NO(low.x, high.x, low.y, high.y, p.depth - 99.0f, p.depth + 100.0f) * p.turn;
}

glm::mat4 ShadowPass::lightMatrix(const CameraView& camera, const glm::vec3& sunDirection) {
    const glm::vec3 dir = glm::normalize(sunDirection);
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    Placement p;
    p.turn = glm::lookAtLH(glm::vec3(0.0f), dir, up);
    p.sun = dir;
    // The map is centred on the area in front of the camera, in whole texels.
    const glm::vec3 centre(p.turn *
                           glm::vec4(camera.position + camera.forward() * (kShadowDistance * 0.5f), 1));
    const float texel = kShadowDistance * 1.2f / static_cast<float>(size_);
    p.origin = glm::ivec2(glm::round(glm::vec2(centre) / texel)) - size_ / 2;
    p.depth = std::round(centre.z / kDepthStep) * kDepthStep;
    p.valid = true;
    placed_ = p;
    return matrixOf(p, size_);
}

bool ShadowPass::keptHolds(const Area& sampled) const {
    if (!kept_.valid || !placed_.valid || kept_.sun != placed_.sun || kept_.depth != placed_.depth)
        return false;
    if (sampled.z <= sampled.x || sampled.w <= sampled.y) return true;
    const glm::ivec2 offset = placed_.origin - kept_.origin;
    return sampled.x + offset.x >= 0 && sampled.y + offset.y >= 0 && sampled.z + offset.x <= keptSize_ &&
           sampled.w + offset.y <= keptSize_;
}

glm::mat4 ShadowPass::placeKept() {
    kept_ = placed_;
    kept_.origin -= (keptSize_ - size_) / 2;
    keptLight_ = matrixOf(kept_, keptSize_);
    return keptLight_;
}

float ShadowPass::normalOffset() const {
    const float texelSize = kShadowDistance * 1.2f / static_cast<float>(size_);
    return texelSize * 1.5f;
}

float ShadowPass::lookupReach() const {
    const float texelSize = kShadowDistance * 1.2f / static_cast<float>(std::max(size_, 1));
    return normalOffset() + texelSize * 2.0f;
}

void ShadowPass::drawDepths(const glm::mat4& light, const std::vector<MeshBatcher::Group>& casters,
                            const MeshBatcher& batcher, Renderer::Stats& stats) {
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(2.0f, 4.0f);
    depth_.use();
    gl::UniformMatrix4fv(matrix_, 1, GL_FALSE, glm::value_ptr(light));
    for (const MeshBatcher::Group& g : casters) {
        batcher.draw(g);
        ++stats.drawCalls;
    }
    gl::Disable(GL_POLYGON_OFFSET_FILL);
}

void ShadowPass::draw(const glm::mat4& light, const std::vector<MeshBatcher::Group>& movers,
                      const std::vector<glm::vec4>& moverBounds, const Area& sampled,
                      const std::vector<MeshBatcher::Group>* kept, const MeshBatcher& batcher,
                      glm::ivec2 frame, unsigned frameBuffer, Renderer::Stats& stats) {
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_SCISSOR_TEST);
    if (kept) {
        // An empty kept map is not drawn (nor its memory taken): the looked-up map is cleared instead.
        keptEmpty_ = kept->empty();
        if (!keptEmpty_ && !keptMade_) {
            gl::BindTexture(GL_TEXTURE_2D, keptTexture_);
            gl::TexImage2D(GL_TEXTURE_2D, 0, kDepthFormat, keptSize_, keptSize_, 0, GL_DEPTH_COMPONENT,
                           kDepthType, nullptr);
            gl::BindFramebuffer(GL_FRAMEBUFFER, keptFramebuffer_);
            keptMade_ = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            if (!keptMade_) {
                Log::error("Renderer: the shadow map cannot be drawn into; shadows are off");
                const int size = size_;
                release();
                failedSize_ = size;
                gl::BindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
                gl::Viewport(0, 0, frame.x, frame.y);
                return;
            }
        }
        if (!keptEmpty_) {
            gl::BindFramebuffer(GL_FRAMEBUFFER, keptFramebuffer_);
            gl::Viewport(0, 0, keptSize_, keptSize_);
            gl::Clear(GL_DEPTH_BUFFER_BIT);
            drawDepths(keptLight_, *kept, batcher, stats);
        }
        keptDrawings_ += 1.0f;
        ++stats.keptShadowsDrawn;
        dirty_ = {0, 0, keptSize_, keptSize_}; // all of the looked-up map is to be made anew
    }
    inputs_ = inputsOf(light, movers, batcher);
    inputs_.insert(inputs_.end(),
                   {static_cast<float>(sampled.x), static_cast<float>(sampled.y),
                    static_cast<float>(sampled.z), static_cast<float>(sampled.w), keptDrawings_});
    auto empty = [](const Area& a) { return a.z <= a.x || a.w <= a.y; };
    if (!(drawnFrom_.empty() || inputs_ != drawnFrom_) || empty(sampled)) {
        if (kept) {
            gl::BindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
            gl::Viewport(0, 0, frame.x, frame.y);
        }
        return;
    }
    drawnFrom_.swap(inputs_);
    // The looked-up map is the kept one with the moving casters drawn over it: where they were drawn
    // last is made as the kept map is again (a copy of memory on the software renderer), then they are
    // drawn where they are now, on the same texels as the frame's map.
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (!empty(dirty_)) {
        if (keptEmpty_) {
            // A clear of part of the map is drawn as a rectangle, one of all of it is not (the software
            // renderer clears whole tiles without shading a fragment): large areas are cleared whole.
            const int64_t side = keptSize_, area = int64_t{dirty_.z - dirty_.x} * (dirty_.w - dirty_.y);
            if (area * 2 < side * side) {
                gl::Enable(GL_SCISSOR_TEST);
                gl::Scissor(dirty_.x, dirty_.y, dirty_.z - dirty_.x, dirty_.w - dirty_.y);
            }
            gl::Clear(GL_DEPTH_BUFFER_BIT);
            gl::Disable(GL_SCISSOR_TEST);
        } else {
            gl::BindFramebuffer(GL_READ_FRAMEBUFFER, keptFramebuffer_);
            gl::BlitFramebuffer(dirty_.x, dirty_.y, dirty_.z, dirty_.w, dirty_.x, dirty_.y, dirty_.z,
                                dirty_.w, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
            gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        }
        dirty_ = {0, 0, 0, 0};
    }
    const Area casterArea = areaOf(light, moverBounds);
    const Area now = {std::max(casterArea.x, sampled.x), std::max(casterArea.y, sampled.y),
                      std::min(casterArea.z, sampled.z), std::min(casterArea.w, sampled.w)};
    if (!empty(now)) {
        // Only where the lookups reach, through the frame's map's own view, moved onto its texels within
        // the kept map's area.
        const glm::ivec2 offset = placed_.origin - kept_.origin;
        dirty_ = {now.x + offset.x, now.y + offset.y, now.z + offset.x, now.w + offset.y};
        gl::Viewport(offset.x, offset.y, size_, size_);
        gl::Enable(GL_SCISSOR_TEST);
        gl::Scissor(dirty_.x, dirty_.y, dirty_.z - dirty_.x, dirty_.w - dirty_.y);
        drawDepths(light, movers, batcher, stats);
        gl::Disable(GL_SCISSOR_TEST);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    gl::Viewport(0, 0, frame.x, frame.y);
}

glm::vec4 ShadowPass::lookupBounds() const {
    const glm::vec2 offset(placed_.origin - kept_.origin), side(static_cast<float>(keptSize_));
    return {offset / side, (offset + static_cast<float>(size_)) / side};
}

} // namespace engine
