#pragma once
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshPath.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

// The navigation mesh of an engine's loaded scenes, on Recast (building) and Detour (queries). Built
// from the static solid colliders when a scene loads; paths are corner lists.
class Navigation {
public:
    Navigation();
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    static Navigation& get();

    // Builds from the static colliders now; false (and no mesh) when nothing walkable was found.
    bool build();
    // The scene manager's notice: the next query uses a mesh of the new scene, built now.
    void sceneLoaded(const std::string& name);
    bool calculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask, NavMeshPath& path);
    bool hasMesh() const { return static_cast<bool>(mesh_); }

    NavMeshBuildSettings settings;

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    bool stale_ = true;
};

} // namespace engine
