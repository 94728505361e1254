#pragma once
#include "engine/camera/CameraStage.h"
#include "engine/core/EnumNames.h"

namespace engine {

// In which axes a follow offset and its damping are read: the world's, the target's heading only, the
// target's whole rotation, or the heading from the camera to the target (Lazy: the camera is drawn after
// the target as on a lead, so it comes round behind a target that keeps going one way, keeps its side
// while the target only turns, and backs away from a target that runs toward it).
enum class FollowBinding { World, TargetYaw, Target, Lazy };

// Keeps the camera at a fixed offset from the rig's follow target, closing the gap on each axis with its
// own damping (seconds to close 99 % of it; 0 follows at once).
class FollowBody : public CameraBody {
public:
    glm::vec3 followOffset{0.0f, 2.0f, -10.0f};
    float xDamping = 1.0f;
    float yDamping = 1.0f;
    float zDamping = 1.0f;
    FollowBinding binding = FollowBinding::World;

    void fields(Fields& f) override;
    glm::vec3 place(const CameraRig& rig, const glm::vec3& position, const glm::quat& rotation, float dt,
                    bool snap) override;
    glm::vec3 wanted(const CameraRig& rig, const glm::vec3& position) const override;

private:
    // The axes the offset and the damping are read in, for a camera at `position`.
    glm::quat frame(const CameraRig& rig, const glm::vec3& position, bool snap) const;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::FollowBinding, "World", "TargetYaw", "Target", "Lazy");
