#pragma once
#include "engine/render/LitShaders.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

// Draws mesh groups lit per pixel: the opaque meshes of a camera, with depth writes, and (for the
// blended pass) one blended mesh at a time.
class OpaquePass {
public:
    OpaquePass(LitShaders& programs, const MeshBatcher& batcher) : programs_(programs), batcher_(batcher) {}

    // The camera's opaque groups, with the sun's shadows when `shadows` (the map bound on unit 1).
    void draw(const std::vector<MeshBatcher::Group>& groups, bool shadows, Renderer::Stats& stats);
    // One group in the program of its features.
    void drawGroup(const MeshBatcher::Group& group, bool shadows, Renderer::Stats& stats);

private:
    LitShaders& programs_;
    const MeshBatcher& batcher_;
};

} // namespace engine
