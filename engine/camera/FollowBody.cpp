#include "engine/camera/FollowBody.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/Fields.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"

#include <cmath>

namespace engine {

void FollowBody::fields(Fields& f) {
    f("followOffset", followOffset);
    f("xDamping", xDamping);
    f("yDamping", yDamping);
    f("zDamping", zDamping);
    f("binding", binding);
}

glm::quat FollowBody::frame(const CameraRig& rig, const glm::vec3& position, bool snap) const {
    const Transform& t = rig.follow.get()->transform();
    if (binding == FollowBinding::Target) return t.rotation();
    if (binding == FollowBinding::TargetYaw) return maths::angleAxis(t.eulerAngles().y, {0, 1, 0});
    if (binding == FollowBinding::Lazy) {
        // The heading from the camera to the target; a camera that cuts in (or stands right above the
        // target) takes the target's own heading.
        const glm::vec3 toTarget = t.position() - position;
        const bool level = toTarget.x * toTarget.x + toTarget.z * toTarget.z > 1e-6f;
        const float yaw =
            snap || !level ? t.eulerAngles().y : glm::degrees(std::atan2(toTarget.x, toTarget.z));
        return maths::angleAxis(yaw, {0, 1, 0});
    }
    return glm::quat(1, 0, 0, 0);
}

glm::vec3 FollowBody::wanted(const CameraRig& rig, const glm::vec3& position) const {
    Object* target = rig.follow.get();
    if (!target) return position;
    return target->transform().position() + frame(rig, position, false) * followOffset;
}

glm::vec3 FollowBody::place(const CameraRig& rig, const glm::vec3& position, const glm::quat&, float dt,
                            bool snap) {
    Object* target = rig.follow.get();
    if (!target) return position;
    const glm::quat axes = frame(rig, position, snap);
    const glm::vec3 desired = target->transform().position() + axes * followOffset;
    if (snap) return desired;
    glm::vec3 gap = glm::inverse(axes) * (desired - position);
    gap *= glm::vec3(damp(xDamping, dt), damp(yDamping, dt), damp(zDamping, dt));
    return position + axes * gap;
}

} // namespace engine
