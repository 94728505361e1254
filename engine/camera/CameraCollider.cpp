#include "engine/camera/CameraCollider.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kClearanceSteps = 8; // the most steps (of the clearance each) toward the target to clear a
                                   // wall beside the line
// The test for a wall beside the line is a little narrower than the clearance, so that it does not
// find the surface the camera was just placed `clearance` in front of.
constexpr float kBesideShare = 0.9f;
} // namespace

void CameraCollider::fields(Fields& f) {
    f("layers", layers);
    f("trackedObjectOffset", trackedObjectOffset);
    f("clearance", clearance);
    f("minimumDistance", minimumDistance);
    if (f.reading() && (clearance < 0.0f || minimumDistance < 0.0f))
        f.fail("a camera collider's clearance and minimum distance are 0 or more");
}

glm::vec3 CameraCollider::resolve(const CameraRig& rig, const glm::vec3& position) const {
    Object* target = rig.follow.get();
    if (!target) return position;
    const glm::vec3 from = target->transform().position() + trackedObjectOffset;
    const glm::vec3 line = position - from;
    const float length = glm::length(line);
    if (length <= minimumDistance || length < 1e-4f) return position;
    const glm::vec3 dir = line / length;
    float distance = length;
    RaycastHit hit;
    if (Physics::raycast(from, dir, hit, length + clearance, layers, QueryTriggerInteraction::Ignore))
        distance = std::min(distance, hit.distance - clearance);
    distance = std::max(distance, minimumDistance);
    for (int i = 0; i < kClearanceSteps && distance > minimumDistance && clearance > 0.0f; ++i) {
        if (!Physics::checkSphere(from + dir * distance, clearance * kBesideShare, layers,
                                  QueryTriggerInteraction::Ignore))
            break;
        distance = std::max(distance - clearance, minimumDistance);
    }
    return from + dir * distance;
}

} // namespace engine
