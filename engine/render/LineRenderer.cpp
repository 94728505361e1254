/*
 * Lists a line's settings, keeps the line in its LiveSet while enabled, and turns its points into
 * world space on request.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/render/LiveSet.h"

namespace engine {

ENGINE_COMPONENT(LineRenderer);

void LineRenderer::fields(Fields& f) {
    f("positions", positions);
    f("width", width);
    f("color", color);
    f("useWorldSpace", useWorldSpace);
    f("loop", loop);
    f("additive", additive);
    f("sortingOrder", sortingOrder);
}

void LineRenderer::onEnable() {
    LiveSet<LineRenderer>::add(this);
}

void LineRenderer::onDisable() {
    LiveSet<LineRenderer>::remove(this);
}

const std::vector<LineRenderer*>& LineRenderer::allLines() {
    return LiveSet<LineRenderer>::items();
}

std::vector<glm::vec3> LineRenderer::worldPositions() const {
    // Works on a copy, so the stored points stay in their own space.
    std::vector<glm::vec3> out = positions;
    if (!useWorldSpace) {
        const glm::mat4 m = transform().localToWorldMatrix();
        for (glm::vec3& p : out)
            p = glm::vec3(m * glm::vec4(p, 1.0f));
    }
    // Two points already make the whole line, so closing needs three: A, B, C becomes A, B, C, A.
    if (loop && out.size() > 2) out.push_back(out.front());
    return out;
}

} // namespace engine
