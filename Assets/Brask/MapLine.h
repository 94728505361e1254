#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshPath.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class LineRenderer;
class Object;
} // namespace engine

// The route line: ten times a second it draws the path over the navigation mesh from its object to
// the mission's goal, the object named "MissionCompleteCollider" (looked up again until it exists).
class MapLine : public engine::Behaviour {
public:
    static inline engine::Ref<MapLine> instance;

    engine::Ref<engine::LineRenderer> line;
    std::vector<glm::vec3> point; // not read
    float Distance = 0.0f;        // straight-line distance to the goal
    engine::Ref<engine::Object> target;
    bool oneTime = false; // not read

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void awake() override;
    void start() override;

    void CALLINGpATH();
    void paths();

private:
    engine::NavMeshPath path;
};
