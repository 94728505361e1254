#include "engine/render/MeshBatcher.h"

#include "engine/platform/GL.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace engine {

MeshBatcher::Planes MeshBatcher::frustumPlanes(const glm::mat4& m) {
    Planes p;
    for (int i = 0; i < 3; ++i) {
        // glm stores columns, so a row is gathered across all four. A point is inside when -w <= x
        // <= w in clip space, which gives the planes w + x >= 0 and w - x >= 0, and likewise for y
        // and z.
        glm::vec4 row(m[0][i], m[1][i], m[2][i], m[3][i]);
        glm::vec4 w(m[0][3], m[1][3], m[2][3], m[3][3]);
        p[static_cast<size_t>(i * 2)] = w + row;
        p[static_cast<size_t>(i * 2 + 1)] = w - row;
    }
    // With unit normals, a plane's dot product is a distance that can be compared with a radius.
    for (glm::vec4& plane : p)
        plane /= glm::length(glm::vec3(plane));
    return p;
}

bool MeshBatcher::sphereVisible(const Planes& planes, const glm::vec3& centre, float radius) {
    // At radius 2, a centre 3 behind a plane is culled and one 1 behind is kept. A sphere outside
    // near a corner can still pass.
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

MeshBatcher::MeshBatcher() {
    gl::GenBuffers(1, &instanceBuffer_);
}

MeshBatcher::~MeshBatcher() {
    gl::DeleteBuffers(1, &instanceBuffer_);
}

void MeshBatcher::begin() {
    instances_.clear();
}

void MeshBatcher::group(std::vector<const SceneQueue::MeshDraw*>& draws, bool depthOnly,
                        std::vector<Group>& out) {
    std::sort(draws.begin(), draws.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    using Key = std::tuple<const Mesh*, unsigned, bool, bool, uint32_t>;
    // Keys are numbered when first met, in near-to-far order. Sorted draws A, B, A get ids 0, 1,
    // 0; the stable sort makes that A, A, B without disturbing the distance order inside a group,
    // and the groups become A with two instances and B with one.
    std::map<Key, uint32_t> ids;
    std::vector<std::pair<uint32_t, const SceneQueue::MeshDraw*>> tagged;
    tagged.reserve(draws.size());
    for (const SceneQueue::MeshDraw* d : draws) {
        Key key = depthOnly ? Key{d->mesh, 0, false, d->mirrored, 0}
                            : Key{d->mesh, d->texture, d->lit, d->mirrored, d->lights};
        tagged.emplace_back(ids.try_emplace(key, static_cast<uint32_t>(ids.size())).first->second, d);
    }
    std::stable_sort(tagged.begin(), tagged.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < tagged.size(); ++i) {
        const SceneQueue::MeshDraw* d = tagged[i].second;
        if (i == 0 || tagged[i].first != tagged[i - 1].first)
            out.push_back({d->mesh, d->texture, d->textured, d->lit, d->mirrored, d->lights,
                           static_cast<uint32_t>(instances_.size()), 0});
        instances_.push_back(d->instance);
        ++out.back().count;
    }
}

MeshBatcher::Group MeshBatcher::single(const SceneQueue::MeshDraw& d) {
    instances_.push_back(d.instance);
    return {d.mesh,
            d.texture,
            d.textured,
            d.lit,
            d.mirrored,
            d.lights,
            static_cast<uint32_t>(instances_.size() - 1),
            1};
}

void MeshBatcher::upload() const {
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)),
                   instances_.data(), GL_STREAM_DRAW);
}

void MeshBatcher::draw(const Group& g) const {
    gl::BindVertexArray(g.mesh->vertexArray());
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // The draw call takes no first instance, so the group's start goes into the attribute offsets,
    // which must be set again for each group.
    for (GLuint i = 0; i < MeshInstance::kAttributes; ++i) {
        const GLuint location = MeshInstance::kFirstAttribute + i;
        gl::EnableVertexAttribArray(location);
        gl::VertexAttribPointer(
            location, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
            reinterpret_cast<const void*>(g.first * sizeof(MeshInstance) + i * sizeof(glm::vec4)));
        gl::VertexAttribDivisor(location, 1);
    }
    // Mirroring reverses the winding on screen, so the front face is flipped for this draw and
    // then put back.
    if (g.mirrored) gl::FrontFace(GL_CW);
    gl::DrawElementsInstanced(GL_TRIANGLES, g.mesh->indexCount(), GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(g.count));
    if (g.mirrored) gl::FrontFace(GL_CCW);
}

} // namespace engine
