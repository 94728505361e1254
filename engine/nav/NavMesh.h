#pragma once
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshPath.h"

#include <glm/glm.hpp>

namespace engine {

// The current engine's navigation mesh, built from the static solid colliders of the loaded scenes by
// the first path query after a scene loaded (or after the engine started, for a scene built in code).
class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // The path from `source` to `target`, each first moved to the nearest point of the mesh (within 2
    // across and 4 up or down). False, with an invalid and empty path, when either has no mesh near it.
    static bool calculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask,
                              NavMeshPath& path);
    // Builds again from the colliders as they are now (a scene made or changed by code).
    static void rebuild();
    static NavMeshBuildSettings& buildSettings();
};

} // namespace engine
