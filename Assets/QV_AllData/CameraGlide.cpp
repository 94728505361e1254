/*
 * Eases a camera toward a target by a time-based share of the remaining way, snapping onto it once
 * both distance and angle are close enough.
 */
#include "QV_AllData/CameraGlide.h"

#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kArrivedDistance = 0.001f;
constexpr float kArrivedDot = 0.99999f;
} // namespace

float CameraGlide::share(float sharePerFrame, float dt) {
    const float perFrame = std::clamp(sharePerFrame, 0.0f, 1.0f);
    if (dt <= 0.0f) return 0.0f;
    // What is left shrinks by the same factor per 60th of a second: with 0.5 per frame, a step of
    // 1/30 s covers 1 - 0.5^2 = 0.75.
    return 1.0f - std::pow(1.0f - perFrame, dt / kFrame);
}

bool CameraGlide::step(engine::Transform& camera, const engine::Transform& target, float sharePerFrame) {
    const glm::vec3 to = target.position();
    const glm::quat turn = target.rotation();
    const float k = share(sharePerFrame, engine::Time::deltaTime());
    const glm::vec3 at = camera.position();
    const glm::quat facing = camera.rotation();
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    if (glm::distance(at, to) < kArrivedDistance && std::abs(glm::dot(facing, turn)) > kArrivedDot) {
        camera.setPosition(to);
        camera.setRotation(turn);
        return true;
    }
    // Tested after arrival, so a camera already there reports true even when no time passes.
    if (k <= 0.0f) return false;
    camera.setPosition(glm::mix(at, to, k));
    camera.setRotation(engine::maths::nlerp(facing, turn, k));
    return false;
}
