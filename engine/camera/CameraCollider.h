#pragma once
#include "engine/camera/CameraStage.h"
#include "engine/core/LayerMask.h"

namespace engine {

// Keeps the camera out of solid geometry. After the body has placed the camera, the line of sight from
// the follow target (plus trackedObjectOffset) to the camera is tested against the colliders on
// `layers` (triggers never block): a collider across it pulls the camera in front of it, `clearance`
// short of its surface; a camera that still touches a collider within `clearance` (a wall beside the
// line) comes nearer the target until it is clear. It never comes nearer than minimumDistance. The body
// moves the camera back out, with its own damping, once the view is clear.
class CameraCollider : public CameraStage {
public:
    LayerMask layers = ~(1u << 2); // every layer but "Ignore Raycast"
    glm::vec3 trackedObjectOffset{0.0f, 1.0f, 0.0f};
    float clearance = 0.3f;
    float minimumDistance = 1.0f;

    void fields(Fields& f) override;
    // Where the camera goes from `position` so that it sees the target; `position` when nothing blocks.
    glm::vec3 resolve(const CameraRig& rig, const glm::vec3& position) const;
};

} // namespace engine
