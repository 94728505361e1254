/*
 * Projects the follow target onto the screen, pulls that point to the nearest place in the dead
 * zone, and turns the difference into a move of the camera. The work is done in camera space, and
 * the finished move is turned to world axes at the end.
 */
#include "engine/camera/FramingBody.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FramingBody::fields(Fields& f) {
    f("trackedObjectOffset", trackedObjectOffset);
    f("cameraDistance", cameraDistance);
    f("deadZoneWidth", deadZoneWidth);
    f("deadZoneHeight", deadZoneHeight);
    f("screenX", screenX);
    f("screenY", screenY);
    f("xDamping", xDamping);
    f("yDamping", yDamping);
    f("zDamping", zDamping);
    if (f.reading() && (deadZoneWidth < 0 || deadZoneWidth > 2 || deadZoneHeight < 0 || deadZoneHeight > 2))
        f.fail("a dead zone is 0 to 2 screens wide and high");
}

glm::vec3 FramingBody::place(const CameraRig& rig, const glm::vec3& position, const glm::quat& rotation,
                             float dt, bool snap) {
    Object* target = rig.follow.get();
    if (!target) return position;
    const glm::vec3 tracked = target->transform().position() + trackedObjectOffset;
    const glm::vec3 p = glm::inverse(rotation) * (tracked - position); // the target in camera space
    const glm::vec2 screen = glm::vec2(Input::screenSize());
    // A screen of no height would divide by zero, so a 16:9 shape stands in.
    const float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
    const float halfH = std::tan(glm::radians(rig.lens.fieldOfView) * 0.5f), halfW = halfH * aspect;
    // A target level with or behind the camera has no usable projection, so cameraDistance serves
    // as its depth; the move along Z still uses the real p.z.
    const float depth = p.z > 0.01f ? p.z : cameraDistance;
    // Where the target is on the screen now, and the nearest place of the dead zone.
    const float sx = 0.5f + 0.5f * p.x / (depth * halfW);
    const float sy = 0.5f + 0.5f * p.y / (depth * halfH);
    // With screenX 0.5 and deadZoneWidth 0.2 the zone runs from 0.4 to 0.6: sx 0.7 becomes 0.6,
    // while sx 0.55 stays.
    const float wantX = std::clamp(sx, screenX - deadZoneWidth * 0.5f, screenX + deadZoneWidth * 0.5f);
    const float wantY = std::clamp(sy, screenY - deadZoneHeight * 0.5f, screenY + deadZoneHeight * 0.5f);
    const glm::vec3 wanted((wantX - 0.5f) * 2.0f * cameraDistance * halfW,
                           (wantY - 0.5f) * 2.0f * cameraDistance * halfH, cameraDistance);
    // Moving the camera by this much takes the target from p to wanted in camera space.
    glm::vec3 move = p - wanted;
    if (!snap) move *= glm::vec3(damp(xDamping, dt), damp(yDamping, dt), damp(zDamping, dt));
    return position + rotation * move;
}

} // namespace engine
