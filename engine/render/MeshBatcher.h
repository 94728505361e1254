#pragma once
#include "engine/render/MeshInstance.h"
#include "engine/render/SceneQueue.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace engine {

class Mesh;

// The culling and batching step of the 3D passes: tests draws against a view's frustum, groups those
// that share a mesh and its state into instanced draws, and keeps all the groups' instances of a pass in
// one buffer on the graphics card.
class MeshBatcher {
public:
    using Planes = std::array<glm::vec4, 6>;

    // Draws of one mesh and state, as one instanced draw of instances [first, first + count).
    struct Group {
        const Mesh* mesh;
        unsigned texture;
        bool textured;
        bool lit;
        bool mirrored;
        uint32_t lights; // which of the pass's point lights reach them
        uint32_t first, count;
    };

    // The planes (pointing inwards) of the volume a view-projection matrix sees.
    static Planes frustumPlanes(const glm::mat4& viewProjection);
    static bool sphereVisible(const Planes& planes, const glm::vec3& centre, float radius);

    MeshBatcher();
    ~MeshBatcher();
    MeshBatcher(const MeshBatcher&) = delete;
    MeshBatcher& operator=(const MeshBatcher&) = delete;

    // Starts a pass: no instances.
    void begin();
    // Sorts the draws into groups and appends their instances. Groups come in the order of their
    // nearest member, and members near to far, so that near surfaces hide far ones early. Depth-only
    // groups (the shadow map's) differ only by mesh and winding.
    void group(std::vector<const SceneQueue::MeshDraw*>& draws, bool depthOnly, std::vector<Group>& out);
    // A group of one draw (blended meshes are drawn one by one).
    Group single(const SceneQueue::MeshDraw& draw);
    // Sends the pass's instances to the graphics card; call once the groups are made, before drawing.
    void upload() const;
    // Draws a group with the current program.
    void draw(const Group& group) const;
    // The instances of a group.
    std::span<const MeshInstance> instancesOf(const Group& group) const {
        return {instances_.data() + group.first, group.count};
    }

private:
    unsigned instanceBuffer_ = 0;
    std::vector<MeshInstance> instances_;
};

} // namespace engine
