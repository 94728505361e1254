#include "engine/render/OpaquePass.h"

#include "engine/platform/GL.h"

namespace engine {

void OpaquePass::draw(const std::vector<MeshBatcher::Group>& groups, bool shadows, Renderer::Stats& stats) {
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Enable(GL_CULL_FACE);
    for (const MeshBatcher::Group& g : groups)
        drawGroup(g, shadows, stats);
}

void OpaquePass::drawGroup(const MeshBatcher::Group& g, bool shadows, Renderer::Stats& stats) {
    programs_.use({.lit = g.lit, .textured = g.textured, .pointLights = g.lights != 0, .shadows = shadows},
                  g.lights);
    if (g.textured) {
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, g.texture);
    }
    batcher_.draw(g);
    ++stats.drawCalls;
    // One instanced call draws g.count meshes, so the two counters differ.
    stats.meshesDrawn += static_cast<int>(g.count);
}

} // namespace engine
