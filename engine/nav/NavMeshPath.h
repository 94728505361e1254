#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// A route over the navigation mesh: its corner points from the start to the end (or, for a partial
// path, to the reachable point nearest the end).
struct NavMeshPath {
    std::vector<glm::vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void clearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

} // namespace engine
