/*
 * Copies the framing settings onto the camera rig when the object starts and drives the rig's
 * noise for shakes. The settings are written only in start, so changing the fields later does not
 * reach the rig. Shake relies on the rig_ that start found and does nothing before that.
 */
#include "Scripts/Camera/IsometricCamera.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

ENGINE_COMPONENT(IsometricCamera);

void IsometricCamera::fields(engine::Fields& f) {
    f("followOffset", followOffset);
    f("deadzoneWidth", deadzoneWidth);
    f("damping", damping);
}

void IsometricCamera::start() {
    // The rig is kept even when it has no framing body, so Shake can still work after the warning
    // below.
    rig_ = getComponent<engine::CameraRig>();
    auto* body = rig_ ? rig_->stage<engine::FramingBody>() : nullptr;
    if (!body) {
        engine::Log::warning(std::string("IsometricCamera on ")
                                 .append(object().path())
                                 .append(": needs a camera rig with a framing body on its object"));
        return;
    }
    body->trackedObjectOffset = followOffset;
    body->deadZoneWidth = deadzoneWidth;
    body->xDamping = damping;
    body->yDamping = damping;
}

void IsometricCamera::Shake(float intensity, float duration) {
    if (rig_ && rig_->stage<engine::NoiseStage>()) startSequence(shake(intensity, duration));
}

engine::Sequence IsometricCamera::shake(float intensity, float duration) {
    if (auto* noise = rig_ ? rig_->stage<engine::NoiseStage>() : nullptr) noise->amplitudeGain = intensity;
    co_await engine::WaitForSeconds{duration};
    // The stage is looked up again rather than held as a pointer across the wait, because the rig
    // may be gone by then.
    if (auto* noise = rig_ ? rig_->stage<engine::NoiseStage>() : nullptr) noise->amplitudeGain = 0.0f;
}
