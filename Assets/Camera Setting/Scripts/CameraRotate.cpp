/*
 * Turns mouse movement into a wanted yaw, pitch and distance, then eases the camera toward them
 * once a frame. Init() takes the starting angles from the transform and makes sure there is a
 * target; it runs on every enable and again at start. lateUpdate() must settle the rotation and
 * distance first, because the position is worked out from both.
 */
#include "Camera Setting/Scripts/CameraRotate.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

ENGINE_COMPONENT(CameraRotate);

using engine::Input;
using engine::KeyCode;

namespace {
// The mouse axes give this frame's movement; this scales it into degrees and zoom steps.
constexpr float kMouseScale = 0.02f;
// zoomDampening is the share of the way (x 0.02) that the camera eases in each step of this length.
constexpr float kEaseStep = 0.02f;
constexpr int kMiddleButton = 2;

// An angle of [0, 360) as one of (-180, 180].
float signedAngle(float degrees) {
    // 350 becomes -10, which lies inside a pitch range of -80 to 80; left at 350 it would be
    // clamped to 80 and the view would swing.
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}
} // namespace

void CameraRotate::fields(engine::Fields& f) {
    f("targetObject", targetObject);
    f("targetOffset", targetOffset);
    f("averageDistance", averageDistance);
    f("maxDistance", maxDistance);
    f("minDistance", minDistance);
    f("xSpeed", xSpeed);
    f("ySpeed", ySpeed);
    f("yMinLimit", yMinLimit);
    f("yMaxLimit", yMaxLimit);
    f("zoomSpeed", zoomSpeed);
    f("zoomDampening", zoomDampening);
    // lateUpdate() hands both pairs to std::clamp, which is undefined when the lower limit is
    // above the upper one.
    if (f.reading() && (minDistance > maxDistance || yMinLimit > yMaxLimit))
        f.fail("a lower limit is above its upper limit (minDistance, maxDistance, yMinLimit, yMaxLimit)");
}

void CameraRotate::onEnable() {
    Init();
}

void CameraRotate::start() {
    Init();
}

void CameraRotate::Init() {
    engine::Transform& t = transform();
    // The made object is stored in targetObject, so the next Init() finds it and makes no second
    // one.
    if (!targetObject) {
        engine::Object* made = engine::Object::create("Cam Target");
        made->transform().setPosition(t.position() + t.forward() * averageDistance);
        targetObject = made;
    }
    currentDistance_ = desiredDistance_ = averageDistance;
    position_ = t.position();
    rotation_ = currentRotation_ = desiredRotation_ = t.rotation();
    // The turn the camera has now, with its sign: a camera turned left starts turned left.
    const glm::vec3 e = engine::maths::eulerAngles(rotation_);
    xDeg_ = signedAngle(e.y);
    yDeg_ = signedAngle(e.x);
    position_ = targetObject->transform().position() -
                (rotation_ * glm::vec3(0, 0, 1) * currentDistance_ + targetOffset);
}

void CameraRotate::lateUpdate() {
    if (!targetObject) return;
    engine::Transform& t = transform();
    const float mouseX = Input::getAxis("Mouse X"), mouseY = Input::getAxis("Mouse Y");
    if (Input::getMouseButton(kMiddleButton) && Input::getKey(KeyCode::LeftAlt) &&
        Input::getKey(KeyCode::LeftControl))
        desiredDistance_ -= mouseY * kMouseScale * zoomSpeed * 0.125f * std::abs(desiredDistance_);

    xDeg_ += mouseX * xSpeed * kMouseScale;
    yDeg_ -= mouseY * ySpeed * kMouseScale;
    if (yDeg_ < -360.0f) yDeg_ += 360.0f;
    if (yDeg_ > 360.0f) yDeg_ -= 360.0f;
    yDeg_ = std::clamp(yDeg_, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));

    const float dt = engine::Time::deltaTime();
    // At zoomDampening 5 the share is 0.1 for each 0.02 s, giving a rate of -ln(0.9) / 0.02, about
    // 5.27 per second. The cap just below 1 keeps the logarithm finite.
    const float share = std::clamp(kEaseStep * zoomDampening, 0.0f, 0.999999f);
    const float ease = engine::maths::easeShare(-std::log(1.0f - share) / kEaseStep, dt);
    desiredRotation_ = engine::maths::euler({yDeg_, xDeg_, 0.0f});
    currentRotation_ = t.rotation();
    rotation_ = engine::maths::nlerp(currentRotation_, desiredRotation_, ease);
    t.setRotation(rotation_);

    desiredDistance_ -=
        Input::getAxis("Mouse ScrollWheel") * kMouseScale * zoomSpeed * std::abs(desiredDistance_);
    // One clamp after both zoom inputs covers the button drag above and the wheel.
    desiredDistance_ = std::clamp(desiredDistance_, minDistance, maxDistance);
    currentDistance_ += (desiredDistance_ - currentDistance_) * ease;

    // The offset is subtracted, so the camera circles the target's position minus targetOffset.
    // With no rotation, no offset and distance 5 it sits 5 behind the target on z.
    position_ = targetObject->transform().position() -
                (rotation_ * glm::vec3(0, 0, 1) * currentDistance_ + targetOffset);
    t.setPosition(position_);
}
