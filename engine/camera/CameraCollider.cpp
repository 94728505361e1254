#include "engine/camera/CameraCollider.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kClearanceSteps = 8; // the most steps (of the clearance each) toward the target to clear a
                                   // wall beside the line
// The test for a wall beside the line is a little narrower than the clearance, so that it does not
// find the surface the camera was just placed `clearance` in front of.
constexpr float kBesideShare = 0.9f;
constexpr float kLeadShare = 0.5f; // how far ahead a climbing camera looks, of how far it climbed
constexpr int kClimbSteps = 8;     // the most steps down a climb takes to clear what it runs into
} // namespace

void CameraCollider::fields(Fields& f) {
    f("layers", layers);
    f("trackedObjectOffset", trackedObjectOffset);
    f("clearance", clearance);
    f("minimumDistance", minimumDistance);
    f("riseHeight", riseHeight);
    f("riseDamping", riseDamping);
    if (f.reading() && (clearance < 0.0f || minimumDistance < 0.0f))
        f.fail("a camera collider's clearance and minimum distance are 0 or more");
    if (f.reading() && (riseHeight < 0.0f || riseDamping < 0.0f))
        f.fail("a camera collider's rise height and rise damping are 0 or more");
}

void CameraCollider::reset() {
    rise_ = 0.0f;
    lift_ = lead_ = glm::vec3(0.0f);
}

float CameraCollider::reach(const glm::vec3& from, const glm::vec3& dir, float length) const {
    float distance = length;
    RaycastHit hit;
    if (Physics::raycast(from, dir, hit, length + clearance, layers, QueryTriggerInteraction::Ignore))
        distance = std::min(distance, hit.distance - clearance);
    // A wall nearer than minimumDistance holds the camera in front of it all the same: the climb then
    // takes it up to minimumDistance from the target.
    distance = std::max(distance, 0.0f);
    for (int i = 0; i < kClearanceSteps && distance > minimumDistance && clearance > 0.0f; ++i) {
        if (!Physics::checkSphere(from + dir * distance, clearance * kBesideShare, layers,
                                  QueryTriggerInteraction::Ignore))
            break;
        distance = std::max(distance - clearance, minimumDistance);
    }
    return distance;
}

float CameraCollider::climb(const glm::vec3& from, const glm::vec3& at, float height, float least) const {
    height = std::max(height, least);
    if (height <= 0.0f) return 0.0f;
    const glm::vec3 up(0, 1, 0);
    RaycastHit hit;
    if (Physics::raycast(at, up, hit, height + clearance, layers, QueryTriggerInteraction::Ignore))
        height = std::max(hit.distance - clearance, 0.0f);
    least = std::min(least, height);
    const float step = (height - least) / kClimbSteps;
    for (int i = 0; i <= kClimbSteps; ++i, height -= step) {
        const glm::vec3 top = at + up * height;
        const glm::vec3 line = top - from;
        if (!Physics::checkSphere(top, clearance * kBesideShare, layers, QueryTriggerInteraction::Ignore) &&
            !Physics::raycast(from, line, hit, glm::length(line), layers, QueryTriggerInteraction::Ignore))
            return height;
        if (step <= 0.0f) break;
    }
    return least;
}

glm::vec3 CameraCollider::resolve(const CameraRig& rig, const glm::vec3& position, const glm::vec3& wanted,
                                  float dt, bool snap) {
    Object* target = rig.follow.get();
    if (!target) {
        reset();
        return position;
    }
    const glm::vec3 from = target->transform().position() + trackedObjectOffset;
    const glm::vec3 line = position - from;
    const float length = glm::length(line);
    glm::vec3 at = position;
    float share = 0.0f; // how far in the camera was pulled, of the way from where it wants to be
    float least = 0.0f; // the climb that keeps a camera pulled nearer than minimumDistance that far off
    if (length >= 1e-4f) {
        const glm::vec3 dir = line / length;
        const float distance = reach(from, dir, length);
        if (distance < length) {
            at = from + dir * distance;
            if (distance < minimumDistance) {
                const float along = distance * dir.y;
                least = std::sqrt(along * along - distance * distance + minimumDistance * minimumDistance) -
                        along;
            }
            const float far = glm::length(wanted - from);
            if (far > minimumDistance)
                share = std::clamp((far - distance) / (far - minimumDistance), 0.0f, 1.0f);
        }
    }
    const float goal = riseHeight * share;
    rise_ = snap ? goal : rise_ + (goal - rise_) * damp(riseDamping, dt);
    lift_ = glm::vec3(0.0f, climb(from, at, rise_, least), 0.0f);
    // Ahead: from the body's camera (held off the target by the wall, not above it) toward the target.
    const glm::vec3 ahead(-line.x, 0.0f, -line.z);
    const float flat = glm::length(ahead);
    lead_ = flat > 1e-4f ? ahead / flat * (kLeadShare * lift_.y) : glm::vec3(0.0f);
    return at + lift_;
}

} // namespace engine
