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

glm::vec3 FollowBody::place(const CameraRig& rig, const glm::vec3& position, const glm::quat&, float dt,
                            bool snap) {
    Object* target = rig.follow.get();
    if (!target) return position;
    const Transform& t = target->transform();
    glm::quat frame(1, 0, 0, 0);
    if (binding == FollowBinding::Target) frame = t.rotation();
    if (binding == FollowBinding::TargetYaw) frame = maths::angleAxis(t.eulerAngles().y, {0, 1, 0});
    if (binding == FollowBinding::Lazy) {
        // The heading from the camera to the target; a camera that cuts in (or stands right above the
        // target) takes the target's own heading.
        const glm::vec3 toTarget = t.position() - position;
        const bool level = toTarget.x * toTarget.x + toTarget.z * toTarget.z > 1e-6f;
        const float yaw =
            snap || !level ? t.eulerAngles().y : glm::degrees(std::atan2(toTarget.x, toTarget.z));
        frame = maths::angleAxis(yaw, {0, 1, 0});
    }
    const glm::vec3 desired = t.position() + frame * followOffset;
    if (snap) return desired;
    glm::vec3 gap = glm::inverse(frame) * (desired - position);
    gap *= glm::vec3(damp(xDamping, dt), damp(yDamping, dt), damp(zDamping, dt));
    return position + frame * gap;
}

} // namespace engine
