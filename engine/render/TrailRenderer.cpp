#include "engine/render/TrailRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/render/LiveSet.h"

#include <algorithm>

namespace engine {

ENGINE_COMPONENT(TrailRenderer);

void TrailRenderer::fields(Fields& f) {
    f("time", time);
    f("width", width);
    f("color", color);
    f("minVertexDistance", minVertexDistance);
    f("emitting", emitting);
    f("additive", additive);
    f("sortingOrder", sortingOrder);
}

void TrailRenderer::onEnable() {
    LiveSet<TrailRenderer>::add(this);
}

void TrailRenderer::onDisable() {
    LiveSet<TrailRenderer>::remove(this);
}

const std::vector<TrailRenderer*>& TrailRenderer::allTrails() {
    return LiveSet<TrailRenderer>::items();
}

void TrailRenderer::clear() {
    points_.clear();
    recorded_ = false;
}

void TrailRenderer::expire() {
    const float now = Time::time();
    auto alive =
        std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.time < time; });
    points_.erase(points_.begin(), alive);
}

void TrailRenderer::lateUpdate() {
    expire();
    if (!emitting) return;
    // A point each time the object has moved far enough from the last one recorded (even if that one
    // has expired since), so an object standing still leaves no trail.
    const glm::vec3 here = transform().position();
    if (!recorded_ || glm::distance(lastRecorded_, here) >= minVertexDistance) {
        points_.push_back({here, Time::time()});
        lastRecorded_ = here;
        recorded_ = true;
    }
}

} // namespace engine
