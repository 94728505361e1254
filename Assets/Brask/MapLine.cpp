/*
 * Keeps a line renderer on the navigation path to the goal. Once start has made the first request,
 * CALLINGpATH reschedules itself after each run. A run either redraws through paths and measures
 * the distance, or searches for the goal again.
 */
#include "Brask/MapLine.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/LineRenderer.h"

ENGINE_COMPONENT(MapLine);

namespace {
constexpr const char* kGoalName = "MissionCompleteCollider";
constexpr float kRefresh = 0.1f;
} // namespace

void MapLine::fields(engine::Fields& f) {
    f("point", point);
    f("oneTime", oneTime);
}

void MapLine::ops(engine::Ops& o) {
    o("CALLINGpATH", &MapLine::CALLINGpATH);
    o("paths", &MapLine::paths);
}

void MapLine::awake() {
    instance = this;
}

void MapLine::start() {
    target = engine::Object::find(kGoalName);
    line = getComponent<engine::LineRenderer>();
    path = engine::NavMeshPath{};
    invoke("CALLINGpATH", kRefresh);
}

void MapLine::CALLINGpATH() {
    if (target) {
        paths();
        Distance = glm::distance(transform().position(), target->transform().position());
    } else {
        // A goal found here is first drawn on the next run, 0.1 s later.
        target = engine::Object::find(kGoalName);
    }
    invoke("CALLINGpATH", kRefresh);
}

void MapLine::paths() {
    // Also registered as an operation, so it checks the target itself instead of relying on
    // CALLINGpATH.
    if (!target) return;
    engine::NavMesh::calculatePath(transform().position(), target->transform().position(),
                                   engine::NavMesh::AllAreas, path);
    if (line) line->positions = path.corners;
}
