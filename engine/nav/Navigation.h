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
// from the static solid colliders by the first path query after a scene loaded, so a scene that asks
// for no path builds nothing; paths are corner lists.
class Navigation {
public:
    Navigation();
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    static Navigation& get();

    // Builds from the static colliders now; false (and no mesh) when nothing walkable was found.
    bool build();
    // The scene manager's notice: the next query builds a mesh of the scenes as they are then.
    void sceneLoaded(const std::string& name);
    bool calculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask, NavMeshPath& path);
    bool hasMesh() const { return static_cast<bool>(mesh_); }
    // How many times a mesh was built, for tests and benchmarks.
    int builds() const { return builds_; }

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
    int builds_ = 0;
};

} // namespace engine
