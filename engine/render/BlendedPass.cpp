#include "engine/render/BlendedPass.h"

#include "engine/platform/GL.h"

#include <algorithm>

namespace engine {

// Colour and alpha blend separately. Additive leaves the target's alpha as it was; the other mode
// accumulates coverage, so 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
void BlendedPass::setBlend(Renderer::Blend blend) {
    if (blend == Renderer::Blend::Additive)
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void BlendedPass::draw(SceneQueue& queue, const std::vector<MeshBatcher::Group>& meshGroups,
                       const MeshBatcher::Planes& view, const glm::mat4& viewProjection, bool shadows,
                       Renderer::Stats& stats) {
    auto& items = queue.blendItems;
    if (items.empty()) return;
    using Item = SceneQueue::BlendItem;
    // std::sort is not stable, so the sequence number is what keeps call order among equals.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
    // The vertex items' vertices in drawing order, so that neighbours can be drawn together.
    ordered_.clear();
    ordered_.reserve(queue.blendVertices.size());
    for (Item& item : items) {
        if (item.mesh >= 0) continue;
        const auto first = static_cast<uint32_t>(ordered_.size());
        ordered_.insert(ordered_.end(), queue.blendVertices.begin() + item.first,
                        queue.blendVertices.begin() + item.first + item.count);
        // From here on `first` indexes ordered_, not blendVertices: items (first 6, count 3) and
        // (first 0, count 6), drawn in that order, become first 0 and first 3.
        item.first = first;
    }
    batch_.upload(ordered_);
    gl::Enable(GL_BLEND);
    gl::DepthMask(GL_FALSE);
    bool batchInUse = false;
    for (size_t i = 0; i < items.size();) {
        const Item& item = items[i];
        setBlend(item.blend);
        if (item.mesh >= 0) {
            const SceneQueue::MeshDraw& d = queue.blendedMeshes[static_cast<size_t>(item.mesh)];
            ++i;
            if (!MeshBatcher::sphereVisible(view, d.centre, d.radius)) {
                ++stats.meshesCulled;
                continue;
            }
            gl::Enable(GL_CULL_FACE);
            meshes_.drawGroup(meshGroups[static_cast<size_t>(item.mesh)], shadows, stats);
            // Makes the next vertex run call begin() again after the mesh draw.
            batchInUse = false;
            continue;
        }
        size_t j = i + 1;
        uint32_t count = item.count;
        while (j < items.size() && items[j].mesh < 0 && items[j].texture == item.texture &&
               items[j].flat == item.flat && items[j].blend == item.blend) {
            count += items[j].count;
            ++j;
        }
        if (!batchInUse) {
            batch_.begin(viewProjection);
            batchInUse = true;
        }
        // Vertex items show from both sides; the mesh branch turns culling back on for itself.
        gl::Disable(GL_CULL_FACE);
        batch_.draw(item.texture, item.flat, item.first, count);
        ++stats.drawCalls;
        i = j;
    }
    // With depth writes left off, a later clear of the depth buffer would do nothing.
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
}

} // namespace engine
