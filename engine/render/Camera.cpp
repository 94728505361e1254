/*
 * Keeps the enabled cameras in a shared live set, from which main() and allCameras() read, and
 * turns a camera's settings into a CameraView. The point and ray conversions build a fresh view on
 * each call, so they follow the current transform, screen size and shake. The shake is computed
 * from game time when asked for and needs no update per frame.
 */
#include "engine/render/Camera.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/LiveSet.h"

#include <cmath>

namespace engine {

ENGINE_COMPONENT(Camera);

void Camera::fields(Fields& f) {
    f("fieldOfView", fieldOfView);
    f("nearClipPlane", nearClipPlane);
    f("farClipPlane", farClipPlane);
    f("orthographic", orthographic);
    f("orthographicSize", orthographicSize);
    f("backgroundColor", backgroundColor);
    f("depth", depth);
    // The state of a running shake() is not listed here; only the offset that scripts write is.
    f("shakeOffset", shakeOffset);
}

void Camera::onEnable() {
    LiveSet<Camera>::add(this);
}

void Camera::onDisable() {
    LiveSet<Camera>::remove(this);
}

// A tagged camera wins even if an untagged one came alive earlier.
Camera* Camera::main() {
    const auto& cameras = LiveSet<Camera>::items();
    for (Camera* c : cameras)
        if (c->object().compareTag("MainCamera")) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

const std::vector<Camera*>& Camera::allCameras() {
    return LiveSet<Camera>::items();
}

void Camera::shake(float amplitude, float seconds) {
    // Zero amplitude is the stopped state. Storing it for a non-positive duration also means
    // currentShake() never divides by such a duration.
    shakeAmplitude_ = amplitude > 0.0f && seconds > 0.0f ? amplitude : 0.0f;
    shakeSeconds_ = seconds;
    shakeStart_ = Time::time();
}

bool Camera::isShaking() const {
    return shakeAmplitude_ > 0.0f && Time::time() - shakeStart_ < shakeSeconds_;
}

glm::vec3 Camera::currentShake() const {
    glm::vec3 local = shakeOffset;
    if (isShaking()) {
        // A jitter of a few incommensurate waves, fading linearly to nothing.
        const float t = Time::time() - shakeStart_;
        // With amplitude 0.2 over 2 seconds, at 0.5 seconds the fade is 0.75 and the jitter
        // reaches at most 0.15 on each axis.
        const float fade = 1.0f - t / shakeSeconds_;
        const float a = shakeAmplitude_ * fade;
        // The weights 0.7 and 0.3 add up to 1, which keeps each axis within the amplitude.
        // Different rates and phases stop x and y from moving together; z stays 0.
        local += a * glm::vec3(std::sin(t * 71.0f) * 0.7f + std::sin(t * 43.0f + 1.3f) * 0.3f,
                               std::sin(t * 59.0f + 0.4f) * 0.7f + std::sin(t * 37.0f + 2.1f) * 0.3f, 0.0f);
    }
    return transform().rotation() * local;
}

CameraView Camera::view(glm::vec2 pixelSize) const {
    CameraView v;
    // The shake is part of the position, so converted points match the shaken picture.
    v.position = transform().position() + currentShake();
    v.rotation = transform().rotation();
    v.fieldOfView = fieldOfView;
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    v.orthographic = orthographic;
    v.orthographicSize = orthographicSize;
    v.pixelSize = pixelSize;
    return v;
}

CameraView Camera::view() const {
    return view(glm::vec2(Input::screenSize()));
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    return view().worldToViewport(world);
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& viewport) const {
    return view().viewportToWorld(viewport);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    return view().worldToScreen(world);
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    return view().screenToWorld(screen);
}

CameraView::Ray Camera::viewportPointToRay(const glm::vec2& viewport) const {
    return view().viewportToRay(viewport);
}

CameraView::Ray Camera::screenPointToRay(const glm::vec2& screen) const {
    return view().screenToRay(screen);
}

} // namespace engine
