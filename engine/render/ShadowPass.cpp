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
    if (framebuffer_) gl::DeleteFramebuffers(1, &framebuffer_);
    if (texture_) gl::DeleteTextures(1, &texture_);
    framebuffer_ = texture_ = 0;
    size_ = 0;
    written_ = {0, 0, 0, 0};
    drawnFrom_.clear();
}

bool ShadowPass::prepare(int quality) {
    const int size = quality >= 4 ? 2048 : 1024;
    if (size == size_) return true;
    if (size == failedSize_) return false;
    release();
    size_ = size;
    gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                   nullptr);
    const GLint filter = quality >= 4 ? GL_LINEAR : GL_NEAREST;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::GenFramebuffers(1, &framebuffer_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    GLenum none = GL_NONE;
    gl::DrawBuffers(1, &none);
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::error("Renderer: the shadow map cannot be drawn into; shadows are off");
        release();
        failedSize_ = size; // do not try again at this size
        return false;
    }
    written_ = {0, 0, size, size}; // not cleared yet
    drawnFrom_.clear();
    return true;
}

std::vector<float> ShadowPass::inputsOf(const glm::mat4& light,
                                        const std::vector<MeshBatcher::Group>& casters,
                                        const MeshBatcher& batcher) const {
    std::vector<float> inputs(&light[0][0], &light[0][0] + 16);
    for (const MeshBatcher::Group& g : casters) {
        // The mesh by its address, its vertex array and its size and bounds.
        const auto address = reinterpret_cast<uintptr_t>(g.mesh);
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

ShadowPass::Area ShadowPass::areaOf(const glm::mat4& light, const std::vector<glm::vec4>& bounds) const {
    // The sun's projection is orthographic: a sphere covers a disc of its radius times the scale.
    const float scale = glm::length(glm::vec3(light[0][0], light[1][0], light[2][0]));
    const float texelsPerUnit = static_cast<float>(size_) * 0.5f;
    glm::vec2 low(1e30f), high(-1e30f);
    for (const glm::vec4& b : bounds) {
        const glm::vec2 centre = glm::vec2(light * glm::vec4(glm::vec3(b), 1.0f));
        const float radius = b.w * scale;
        low = glm::min(low, centre - radius);
        high = glm::max(high, centre + radius);
    }
    if (low.x > high.x) return {0, 0, 0, 0};
    // Texels from -1..1, with a texel to spare on each side.
    const glm::ivec2 t0 = glm::ivec2(glm::floor((low + 1.0f) * texelsPerUnit)) - 1;
    const glm::ivec2 t1 = glm::ivec2(glm::ceil((high + 1.0f) * texelsPerUnit)) + 1;
    return {std::clamp(t0.x, 0, size_), std::clamp(t0.y, 0, size_), std::clamp(t1.x, 0, size_),
            std::clamp(t1.y, 0, size_)};
}

glm::mat4 ShadowPass::lightMatrix(const CameraView& camera, const glm::vec3& sunDirection) const {
    const glm::vec3 dir = glm::normalize(sunDirection);
    const float radius = kShadowDistance * 0.6f;
    const glm::vec3 centre = camera.position + camera.forward() * (kShadowDistance * 0.5f);
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAtLH(centre - dir * 100.0f, centre, up);
    glm::mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 1.0f, 200.0f);
    const glm::vec4 origin = projection * view * glm::vec4(0, 0, 0, 1);
    const glm::vec2 texels = glm::vec2(origin) * (static_cast<float>(size_) * 0.5f);
    const glm::vec2 offset = (glm::round(texels) - texels) * (2.0f / static_cast<float>(size_));
    projection[3][0] += offset.x;
    projection[3][1] += offset.y;
    return projection * view;
}

float ShadowPass::normalOffset() const {
    const float texelSize = kShadowDistance * 1.2f / static_cast<float>(size_);
    return texelSize * 1.5f;
}

void ShadowPass::draw(const glm::mat4& light, const std::vector<MeshBatcher::Group>& casters,
                      const std::vector<glm::vec4>& casterBounds, const MeshBatcher& batcher,
                      glm::ivec2 frame, unsigned frameBuffer, Renderer::Stats& stats) {
    inputs_ = inputsOf(light, casters, batcher);
    if (!drawnFrom_.empty() && inputs_ == drawnFrom_) return;
    drawnFrom_.swap(inputs_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::Viewport(0, 0, size_, size_);
    gl::DepthMask(GL_TRUE);
    // Clearing the whole map is most of the pass's work when the casters cover little of it.
    const Area now = areaOf(light, casterBounds);
    auto empty = [](const Area& a) { return a.z <= a.x || a.w <= a.y; };
    Area clear = now;
    if (empty(now))
        clear = written_;
    else if (!empty(written_))
        clear = {std::min(now.x, written_.x), std::min(now.y, written_.y), std::max(now.z, written_.z),
                 std::max(now.w, written_.w)};
    if (!empty(clear)) {
        gl::Enable(GL_SCISSOR_TEST);
        gl::Scissor(clear.x, clear.y, clear.z - clear.x, clear.w - clear.y);
        gl::Clear(GL_DEPTH_BUFFER_BIT);
        gl::Disable(GL_SCISSOR_TEST);
    }
    written_ = now;
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(2.0f, 4.0f);
    depth_.use();
    gl::UniformMatrix4fv(matrix_, 1, GL_FALSE, glm::value_ptr(light));
    for (const MeshBatcher::Group& g : casters) {
        batcher.draw(g);
        ++stats.drawCalls;
    }
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::BindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    gl::Viewport(0, 0, frame.x, frame.y);
}

} // namespace engine
