/*
 * Forwards each call to the current engine's Navigation and keeps no state of its own; changed
 * settings count only from the next build.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/Navigation.h"

namespace engine {

bool NavMesh::calculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask,
                            NavMeshPath& path) {
    return Navigation::get().calculatePath(source, target, areaMask, path);
}

void NavMesh::rebuild() {
    Navigation::get().build();
}

NavMeshBuildSettings& NavMesh::buildSettings() {
    return Navigation::get().settings;
}

} // namespace engine
