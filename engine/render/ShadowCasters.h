#pragma once
#include "engine/render/MeshBatcher.h"
#include "engine/render/SceneQueue.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Mesh;

// Picks the meshes the sun's shadow map is drawn from: the opaque shadow casters within the sun's view,
// less those whose depth could darken nothing that is drawn. A convex shape lies wholly on the inner
// side of the face of its box that turns most toward the sun, and sunlight that passed that face's
// plane on its outer side never meets the shape; so a convex caster below everything drawn in the frame
// (a floor, with all that stands on it above its top) casts no shadow that shows, and its depths, most
// of the map for a floor, are not drawn. What reaches below a floor's top counts only where it could be
// seen (not inside a solid box, nor under a floor seen from above) and only where the sunlight on its
// way there passes the floor (not beside it). The picture stays as it is.
class ShadowCasters {
public:
    // Only these meshes count as convex (the built-in box, plane, sphere, cylinder and capsule); only
    // casters at least this large are looked at (a small one covers little of the map).
    static constexpr float kMinRadius = 1.0f;
    // `box` (one of them) is solid: what lies below its top within it is hidden in it.
    void setConvex(const std::vector<const Mesh*>& meshes, const Mesh* box) {
        convex_ = meshes;
        box_ = box;
    }

    // `toSun`: unit vector toward the sun; `camera`: where the camera is. `receivers`: the frame's lit
    // meshes in view. Fills `casters` (and their bounding spheres).
    void choose(const std::vector<SceneQueue::MeshDraw>& opaque,
                const std::vector<const SceneQueue::MeshDraw*>& receivers, const MeshBatcher::Planes& sunView,
                const glm::vec3& toSun, const glm::vec3& camera,
                std::vector<const SceneQueue::MeshDraw*>& casters, std::vector<glm::vec4>& bounds);

    // How many casters the last choice left out.
    int leftOut() const { return leftOut_; }

private:
    // A draw's box in world space: centre and half size along the world's axes.
    struct Box {
        glm::vec3 centre, half;
    };
    static Box worldBox(const SceneQueue::MeshDraw& d);
    // The corners of the part of a box on the inner side of a plane (normal · x <= plane).
    static void partBelow(const Box& b, const glm::vec3& normal, float plane, std::vector<glm::vec3>& out);
    // Whether sunlight on its way to the part below the plane (below_) misses the caster's box (given by
    // its local bounds, a margin in its own units and the world-to-local matrix).
    bool lightMisses(const glm::vec3& normal, float plane, const glm::vec3& toSun, const glm::mat4& toLocal,
                     const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& slack) const;
    // Whether no receiver's part on the inner side of the caster's sunward face can be seen.
    bool darkensNothing(const SceneQueue::MeshDraw& caster, const glm::vec3& toSun);

    std::vector<const Mesh*> convex_;
    const Mesh* box_ = nullptr;
    std::vector<Box> receiverBoxes_;
    std::vector<const SceneQueue::MeshDraw*> receivers_;
    std::vector<glm::vec3> below_;
    glm::vec3 camera_{0.0f};
    int leftOut_ = 0;
};

} // namespace engine
