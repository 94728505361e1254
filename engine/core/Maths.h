#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Conventions: +Y up, +Z forward, +X right; angles in degrees; Euler angles are applied
// Z first, then X, then Y (so yaw is the outermost rotation).
namespace maths {

constexpr float kEpsilon = 1e-6f;

glm::quat euler(const glm::vec3& degrees);
glm::vec3 eulerAngles(const glm::quat& q); // each angle in [0, 360)
glm::quat angleAxis(float degrees, const glm::vec3& axis);
// Rotation whose forward (+Z) points along `forward` with `up` as close to up as possible.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat nlerp(const glm::quat& a, const glm::quat& b, float t);
float angle(const glm::quat& a, const glm::quat& b); // degrees between two rotations
glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed = 1e30f);

float lerp(float a, float b, float t); // t clamped to [0, 1]
float inverseLerp(float a, float b, float v);
float moveTowards(float current, float target, float maxDelta);
glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
float deltaAngle(float current, float target); // shortest signed difference in degrees
float lerpAngle(float a, float b, float t);
float repeat(float t, float length);
float pingPong(float t, float length);
float clamp01(float v);
// The share of the gap that easing toward a target at `rate` per second closes in `dt` seconds: about
// rate x dt for short steps, and the same motion at any frame rate (1 - e^(-rate x dt)); 0 while dt is 0.
float easeShare(float rate, float dt);

} // namespace maths
} // namespace engine
