/*
 * Rotation, easing and wrapping helpers that take and return degrees, converting to radians only
 * around the trigonometric calls. They keep no state: smoothDamp carries its motion in the
 * velocity the caller passes back on each call. The quaternion blends clamp their share to [0, 1]
 * and normalize the result, and the angle helpers build on repeat, which handles negative input.
 */
#include "engine/core/Maths.h"

#include <algorithm>
#include <cmath>

namespace engine::maths {

namespace {
constexpr float kRad = 3.14159265358979323846f / 180.0f;
// fmod keeps the sign, so -90 becomes 270. Results within 0.0001 of 360 snap to 0, so that
// rounding noise just below zero does not read as almost a full turn.
float wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}
} // namespace

// The axis may have any length except zero, which cannot be normalized.
glm::quat angleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(degrees * kRad, glm::normalize(axis));
}

glm::quat euler(const glm::vec3& d) {
    return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

glm::vec3 eulerAngles(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q)); // m[column][row]
    const float m12 = m[2][1], m02 = m[2][0], m22 = m[2][2], m10 = m[0][1], m11 = m[1][1];
    // In the Y * X * Z order this element is -sin(x). Rounding can push it just past 1, where asin
    // would give NaN, hence the clamp.
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        // Looking almost straight up or down, yaw and roll turn about the same line and cannot be
        // told apart, so the whole turn is given to y and z is 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrap360(x / kRad), wrap360(y / kRad), wrap360(z / kRad)};
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::length(forward) < kEpsilon) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    // When up is parallel to forward the cross product vanishes. Another axis stands in: world Y,
    // or world X if forward is itself close to vertical.
    if (glm::length(r) < kEpsilon)
        r = glm::cross(glm::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, clamp01(t)));
}

glm::quat nlerp(const glm::quat& a, const glm::quat& b, float t) {
    t = clamp01(t);
    // q and -q are the same rotation; flipping one when the dot product is negative makes the
    // blend take the shorter way.
    const glm::quat bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(a * (1 - t) + bb * t);
}

float angle(const glm::quat& a, const glm::quat& b) {
    // The dot product is the cosine of half the angle. abs treats q and -q as equal, and min keeps
    // acos within its domain.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) / kRad;
}

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float a = angle(from, to);
    if (a < kEpsilon) return to;
    // For rotations 90 degrees apart and a limit of 30, the share is 1/3.
    return slerp(from, to, std::min(1.0f, maxDegrees / a));
}

// A critically damped spring: decay approximates e^(-x) by a polynomial. The speed limit works by
// pulling the target closer: at maxSpeed 10 and smoothTime 0.5 the gap counts as 5 at most.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step has passed the real target; it then stops exactly there with no velocity
    // left, so it does not swing back.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = dt > 0 ? (output - originalTarget) / dt : 0.0f;
    }
    return output;
}

glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float dt, float maxSpeed) {
    // Damped per axis with the speed limit applied to the whole change.
    glm::vec3 change = current - target;
    const float maxChange = maxSpeed * std::max(0.0001f, smoothTime);
    const float len = glm::length(change);
    glm::vec3 limitedTarget = target;
    // Shortening the whole vector keeps its direction, which limiting each axis separately would
    // bend.
    if (len > maxChange && len > 0) limitedTarget = current - change / len * maxChange;
    glm::vec3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = smoothDamp(current[i], limitedTarget[i], velocity[i], smoothTime, dt);
    return out;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float easeShare(float rate, float dt) {
    if (rate <= 0.0f || dt <= 0.0f) return 0.0f;
    return 1.0f - std::exp(-rate * dt);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
float inverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : clamp01((v - a) / (b - a));
}
float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    const glm::vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDelta || len < kEpsilon) return target;
    return current + d / len * maxDelta;
}
// floor rounds down, so negative input wraps too: repeat(-1, 3) is 2.
float repeat(float t, float length) {
    return length <= 0 ? 0.0f : t - std::floor(t / length) * length;
}
// Rises to length, then falls back: with length 3, t = 4 gives 3 - |4 - 3| = 2.
float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::abs(t - length);
}
// From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20. An exact half turn stays
// +180.
float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

} // namespace engine::maths
