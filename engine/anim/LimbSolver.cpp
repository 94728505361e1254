#include "engine/anim/LimbSolver.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kTiny = 1e-6f;
float angleBetween(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < kTiny || lb < kTiny) return 0.0f;
    // Rounding can push the cosine just past 1, for which acos gives NaN; the clamp prevents that.
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f));
}
glm::vec3 anyPerpendicular(const glm::vec3& v) {
    const glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, other));
}
glm::quat axisAngle(float radians, const glm::vec3& axis) {
    return glm::angleAxis(radians, glm::normalize(axis));
}
} // namespace

void LimbSolver::solveTwoBone(Transform& upper, Transform& lower, Transform& end, const glm::vec3& target,
                              const glm::vec3& pole, float weight) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    if (weight <= 0.0f) return;
    const glm::vec3 a = upper.position(), b = lower.position(), c = end.position();
    const glm::vec3 t = c + (target - c) * weight;
    const float lab = glm::length(b - a), lcb = glm::length(c - b);
    if (lab < kTiny || lcb < kTiny) return;
    const float reach = std::clamp(glm::length(t - a), kTiny, (lab + lcb) * 0.9999f);

    const glm::vec3 ac = c - a, ab = b - a, at = t - a;
    const float acAb0 = angleBetween(ac, ab);
    const float baBc0 = angleBetween(a - b, c - b);
    const float acAt0 = angleBetween(ac, at);
    const float acAb1 =
        std::acos(std::clamp((lcb * lcb - lab * lab - reach * reach) / (-2 * lab * reach), -1.0f, 1.0f));
    const float baBc1 =
        std::acos(std::clamp((reach * reach - lab * lab - lcb * lcb) / (-2 * lab * lcb), -1.0f, 1.0f));

    // The bend plane: the limb's own bend, or the pole when it is (nearly) straight.
    glm::vec3 axis0 = glm::cross(ac, ab);
    if (glm::length(axis0) < 1e-4f * glm::length(ac) * glm::length(ab)) axis0 = glm::cross(ac, pole);
    if (glm::length(axis0) < kTiny) axis0 = anyPerpendicular(ac);
    axis0 = glm::normalize(axis0);

    const glm::quat upperWorld = upper.rotation(), lowerWorld = lower.rotation();
    const glm::quat r0 = axisAngle(acAb1 - acAb0, glm::inverse(upperWorld) * axis0);
    const glm::quat r1 = axisAngle(baBc1 - baBc0, glm::inverse(lowerWorld) * axis0);
    glm::quat r2(1, 0, 0, 0);
    const glm::vec3 axis1 = glm::cross(ac, at);
    if (glm::length(axis1) > kTiny) r2 = axisAngle(acAt0, glm::inverse(upperWorld) * axis1);
    upper.setLocalRotation(glm::normalize(upper.localRotation() * r2 * r0));
    lower.setLocalRotation(glm::normalize(lower.localRotation() * r1));
}

void LimbSolver::lookAt(Transform& bone, const glm::vec3& point, float weight, float maxDegrees) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    if (weight <= 0.0f) return;
    const glm::vec3 to = point - bone.position();
    if (glm::length(to) < kTiny) return;
    const glm::quat world = bone.rotation();
    const glm::vec3 facing = world * glm::vec3(0, 0, 1);
    const float angle = angleBetween(facing, to);
    if (angle < kTiny) return;
    glm::vec3 axis = glm::cross(facing, to);
    // Facing exactly away leaves no unique axis, so the bone turns about its own up.
    if (glm::length(axis) < kTiny) axis = world * glm::vec3(0, 1, 0);
    const float limit = glm::radians(std::max(0.0f, maxDegrees));
    // The limit applies before the weight: 120 degrees off, with a limit of 60 and a weight of
    // 0.5, turns 30.
    const glm::quat turn = axisAngle(std::min(angle, limit) * weight, axis);
    bone.setRotation(glm::normalize(turn * world));
}

} // namespace engine
