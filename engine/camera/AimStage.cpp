#include "engine/camera/AimStage.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/Fields.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"

#include <cmath>

namespace engine {

void AimStage::fields(Fields& f) {
    f("trackedObjectOffset", trackedObjectOffset);
    f("lookaheadTime", lookaheadTime);
    f("lookaheadSmoothing", lookaheadSmoothing);
    f("lookaheadIgnoreY", lookaheadIgnoreY);
    f("horizontalDamping", horizontalDamping);
    f("verticalDamping", verticalDamping);
}

glm::quat AimStage::aim(const CameraRig& rig, const glm::vec3& position, const glm::quat& rotation, float dt,
                        bool snap, const glm::vec3& lead) {
    Object* target = rig.lookAt.get();
    if (!target) return rotation;
    const glm::vec3 tracked = target->transform().position() + trackedObjectOffset;
    if (!hasLast_ || snap) {
        velocity_ = glm::vec3(0.0f);
    } else if (dt > 0.0f) {
        velocity_ += ((tracked - last_) / dt - velocity_) * damp(lookaheadSmoothing, dt);
    }
    last_ = tracked;
    hasLast_ = true;
    glm::vec3 ahead = velocity_ * lookaheadTime;
    if (lookaheadIgnoreY) ahead.y = 0.0f;
    const glm::vec3 dir = tracked + ahead + lead - position;
    const float flat = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    if (flat < 1e-5f && std::abs(dir.y) < 1e-5f) return rotation;
    const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
    const float pitch = glm::degrees(-std::atan2(dir.y, flat)); // positive looks down
    if (snap) return maths::euler({pitch, yaw, 0.0f});
    const glm::vec3 facing = rotation * glm::vec3(0, 0, 1);
    const float yaw0 = glm::degrees(std::atan2(facing.x, facing.z));
    const float pitch0 = glm::degrees(-std::asin(std::clamp(facing.y, -1.0f, 1.0f)));
    const float newYaw = yaw0 + maths::deltaAngle(yaw0, yaw) * damp(horizontalDamping, dt);
    const float newPitch = pitch0 + (pitch - pitch0) * damp(verticalDamping, dt);
    return maths::euler({newPitch, newYaw, 0.0f});
}

} // namespace engine
