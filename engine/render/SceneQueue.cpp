/*
 * Records 3D draws as plain data until the passes take them. A blended draw gets an entry in
 * blendItems that refers by index into blendedMeshes or blendVertices, so these lists are filled
 * together and have to be emptied together. Meshes are held by pointer and must outlive their
 * entries.
 */
#include "engine/render/SceneQueue.h"

#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

float SceneQueue::depthOf(const CameraView& camera, const glm::vec3& p) {
    return glm::dot(p - camera.position, camera.forward());
}

void SceneQueue::addMesh(const Mesh& mesh, const glm::mat4& model, const Material& m,
                         const CameraView& camera, unsigned white) {
    if (mesh.indexCount() == 0) return;
    const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh.boundsCentre(), 1.0f));
    // The longest axis keeps the sphere around the mesh under uneven scale: axes of 1, 3 and 2
    // turn a radius of 0.5 into 1.5.
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    const unsigned texture = m.texture ? m.texture->id() : white;
    MeshDraw d{&mesh,
               {model, m.colour, glm::vec4(m.textureScale, m.textureOffset)},
               texture,
               texture != white,
               m.lit,
               m.castsShadows,
               glm::determinant(glm::mat3(model)) < 0.0f,
               depthOf(camera, centre),
               centre,
               mesh.boundsRadius() * scale,
               0};
    if (m.colour.a < 0.999f) {
        // The size is read before the push below, so it is the index this mesh is about to get.
        blendItems.push_back({0, d.depth, sequence_++, static_cast<int>(blendedMeshes.size()), 0, 0, 0, false,
                              Renderer::Blend::Alpha});
        blendedMeshes.push_back(d);
    } else {
        opaque.push_back(d);
    }
}

void SceneQueue::addVertices(std::span<const BatchVertex> vertices, unsigned texture, bool flat,
                             Renderer::Blend blend, int order, float depth) {
    if (vertices.empty()) return;
    const auto first = static_cast<uint32_t>(blendVertices.size());
    blendVertices.insert(blendVertices.end(), vertices.begin(), vertices.end());
    blendItems.push_back(
        {order, depth, sequence_++, -1, first, static_cast<uint32_t>(vertices.size()), texture, flat, blend});
}

void SceneQueue::clear() {
    opaque.clear();
    blendedMeshes.clear();
    blendItems.clear();
    blendVertices.clear();
}

// Only this restarts the count; clear leaves it running, so numbers stay unique across the cameras
// of one frame.
void SceneQueue::beginFrame() {
    sequence_ = 0;
}

} // namespace engine
