#pragma once
#include "engine/render/MeshBatcher.h"
#include "engine/render/OpaquePass.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneQueue.h"
#include "engine/render/VertexBatch.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

// Draws the blended things of a camera after its opaque meshes, by sorting order (lower first), then from
// far to near, then in call order; without depth writes. Blended meshes are drawn one by one as the
// opaque pass draws meshes; consecutive vertex items of the same texture, colouring and blending are
// one draw.
class BlendedPass {
public:
    BlendedPass(OpaquePass& meshes, VertexBatch& batch) : meshes_(meshes), batch_(batch) {}

    // `meshGroups` holds a group for each of the queue's blended meshes, in their order.
    void draw(SceneQueue& queue, const std::vector<MeshBatcher::Group>& meshGroups,
              const MeshBatcher::Planes& view, const glm::mat4& viewProjection, bool shadows,
              Renderer::Stats& stats);

    static void setBlend(Renderer::Blend blend);

private:
    OpaquePass& meshes_;
    VertexBatch& batch_;
    std::vector<BatchVertex> ordered_;
};

} // namespace engine
