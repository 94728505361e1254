/*
 * Offers camera presets of two kinds: timed ones, which glide() moves in a straight line from the
 * present value to a target, and immediate ones, which write to the rig at once. The rig and its
 * stages are looked up on each call, and a preset skips what is absent. start() records the follow
 * offset, damping and field of view; ZoomOut, the dolly moves, DramaticPullBack and ResetCamera
 * build on that record, so they need start() to have run.
 */
#include "CameraEffectsManager2D.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <string>

ENGINE_COMPONENT(CameraEffectsManager2D);

using engine::FollowBody;
using engine::NoiseStage;

namespace {
// Length of the timed presets, except FocusPull, which has its own duration field.
constexpr float kGlideSeconds = 0.5f;

void ranged(engine::Fields& f, const char* name, float& v, float lo, float hi) {
    f(name, v);
    // Written as a negated test so that NaN, which fails every comparison, is refused too. Both
    // ends of the range are allowed.
    if (f.reading() && !(v >= lo && v <= hi))
        f.fail(std::string(name)
                   .append(" is ")
                   .append(std::to_string(lo))
                   .append(" to ")
                   .append(std::to_string(hi)));
}
} // namespace

void CameraEffectsManager2D::fields(engine::Fields& f) {
    f("virtualCamera", virtualCamera);
    ranged(f, "zoomedFOV", zoomedFOV, 10, 100);
    ranged(f, "smallShakeAmplitude", smallShakeAmplitude, 0, 10);
    ranged(f, "smallShakeFrequency", smallShakeFrequency, 0, 10);
    ranged(f, "heavyShakeAmplitude", heavyShakeAmplitude, 0, 10);
    ranged(f, "heavyShakeFrequency", heavyShakeFrequency, 0, 10);
    ranged(f, "dutchTiltAngle", dutchTiltAngle, -45, 45);
    ranged(f, "dollyMoveOffset", dollyMoveOffset, -10, 10);
    ranged(f, "focusPullFOV", focusPullFOV, 10, 100);
    ranged(f, "focusPullDuration", focusPullDuration, 0.1f, 5);
    ranged(f, "slowFollowDamping", slowFollowDamping, 0, 10);
    ranged(f, "fastFollowDamping", fastFollowDamping, 0, 10);
    ranged(f, "topDownHeight", topDownHeight, 0, 50);
    ranged(f, "shoulderOffsetX", shoulderOffsetX, -5, 5);
    ranged(f, "shoulderOffsetY", shoulderOffsetY, 0, 5);
    ranged(f, "shoulderOffsetZ", shoulderOffsetZ, -10, 0);
    ranged(f, "pullBackHeight", pullBackHeight, 0, 10);
    ranged(f, "pullBackDistance", pullBackDistance, -20, 0);
    ranged(f, "pullBackFOV", pullBackFOV, 10, 100);
}

void CameraEffectsManager2D::ops(engine::Ops& o) {
    using C = CameraEffectsManager2D;
    o("ZoomIn", &C::ZoomIn);
    o("ZoomOut", &C::ZoomOut);
    o("FocusPull", &C::FocusPull);
    o("Zoom_Range", &C::Zoom_Range);
    o("StartSmallShake", &C::StartSmallShake);
    o("StartHeavyShake", &C::StartHeavyShake);
    o("StopShake", &C::StopShake);
    o("EnableDutchTilt", &C::EnableDutchTilt);
    o("DisableDutchTilt", &C::DisableDutchTilt);
    o("DollyMoveLeft", &C::DollyMoveLeft);
    o("DollyMoveRight", &C::DollyMoveRight);
    o("SlowFollow", &C::SlowFollow);
    o("FastFollow", &C::FastFollow);
    o("SwitchToTopDownView", &C::SwitchToTopDownView);
    o("SwitchToOverShoulderRight", &C::SwitchToOverShoulderRight);
    o("SwitchToOverShoulderLeft", &C::SwitchToOverShoulderLeft);
    o("DramaticPullBack", &C::DramaticPullBack);
    o("FocusOnTarget", &C::FocusOnTarget);
    o("ResetCamera", &C::ResetCamera);
}

void CameraEffectsManager2D::start() {
    engine::CameraRig* rig = virtualCamera.get();
    if (!rig) return;
    if (auto* body = rig->stage<FollowBody>()) {
        // Tells ResetCamera that the offset and damping were really read from a body.
        hasFollowBody_ = true;
        originalFollowOffset_ = body->followOffset;
        originalXDamping_ = body->xDamping;
        originalYDamping_ = body->yDamping;
        originalZDamping_ = body->zDamping;
    }
    originalFOV_ = rig->lens.fieldOfView;
}

// --- timed presets ---

bool CameraEffectsManager2D::value(Glide what, glm::vec3& out) const {
    engine::CameraRig* rig = virtualCamera.get();
    if (!rig) return false;
    if (what == Glide::FieldOfView) {
        // Single values fill all three components, so one vector blend serves every kind of glide;
        // set() reads x back.
        out = glm::vec3(rig->lens.fieldOfView);
        return true;
    }
    auto* body = rig->stage<FollowBody>();
    if (!body) return false;
    // Damping is read from x alone and set() writes one number to all three axes, so a damping
    // glide starts y and z from the value of x.
    out = what == Glide::FollowOffset ? body->followOffset : glm::vec3(body->xDamping);
    return true;
}

void CameraEffectsManager2D::set(Glide what, const glm::vec3& v) {
    engine::CameraRig* rig = virtualCamera.get();
    if (!rig) return;
    if (what == Glide::FieldOfView) {
        rig->lens.fieldOfView = v.x;
        return;
    }
    auto* body = rig->stage<FollowBody>();
    if (!body) return;
    if (what == Glide::FollowOffset) {
        body->followOffset = v;
    } else {
        body->xDamping = body->yDamping = body->zDamping = v.x;
    }
}

void CameraEffectsManager2D::glide(Glide what, glm::vec3 target, float seconds) {
    glm::vec3 now;
    // Also the test for whether there is anything to move: without the rig or the follow body no
    // sequence is started.
    if (!value(what, now)) return;
    // A length of zero or less takes effect within this call, without waiting for a sequence.
    if (seconds <= 0.0f) {
        set(what, target);
        return;
    }
    startSequence(glideSequence(what, target, seconds));
}

engine::Sequence CameraEffectsManager2D::glideSequence(Glide what, glm::vec3 target, float seconds) {
    glm::vec3 from;
    // Read when the sequence runs, so the glide sets out from wherever the setting stands at that
    // moment.
    if (!value(what, from)) co_return;
    // The small margin spares an extra frame when summed frame times fall a hair short. Going from
    // 60 to 40 in 0.5 s, the value at 0.25 s is 50; the write after the loop lands exactly on the
    // target.
    for (double elapsed = 0.0; elapsed + 1e-6 < seconds;) {
        const float r = std::clamp(static_cast<float>(elapsed / seconds), 0.0f, 1.0f);
        set(what, from + r * (target - from));
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    set(what, target);
}

void CameraEffectsManager2D::ZoomIn() {
    glide(Glide::FieldOfView, glm::vec3(zoomedFOV), kGlideSeconds);
}

void CameraEffectsManager2D::ZoomOut() {
    glide(Glide::FieldOfView, glm::vec3(originalFOV_), kGlideSeconds);
}

void CameraEffectsManager2D::FocusPull() {
    glide(Glide::FieldOfView, glm::vec3(focusPullFOV), focusPullDuration);
}

// The range is the field of view to reach, not a step from the present one.
void CameraEffectsManager2D::Zoom_Range(float range) {
    glide(Glide::FieldOfView, glm::vec3(range), kGlideSeconds);
}

void CameraEffectsManager2D::DollyMoveLeft() {
    // Measured from the recorded offset, so repeated calls do not add up: with x at 0 and a move
    // of 2, each call ends at -2, and DollyMoveRight then goes to +2. A negative dollyMoveOffset
    // swaps the sides.
    glide(Glide::FollowOffset, originalFollowOffset_ - glm::vec3(dollyMoveOffset, 0, 0), kGlideSeconds);
}

void CameraEffectsManager2D::DollyMoveRight() {
    glide(Glide::FollowOffset, originalFollowOffset_ + glm::vec3(dollyMoveOffset, 0, 0), kGlideSeconds);
}

void CameraEffectsManager2D::SlowFollow() {
    glide(Glide::FollowDamping, glm::vec3(slowFollowDamping), kGlideSeconds);
}

void CameraEffectsManager2D::FastFollow() {
    glide(Glide::FollowDamping, glm::vec3(fastFollowDamping), kGlideSeconds);
}

// --- presets at once ---

void CameraEffectsManager2D::StartSmallShake() {
    // There is no timer: the shake goes on until another call changes the gains, such as StopShake
    // or ResetCamera.
    if (auto* noise = virtualCamera ? virtualCamera->stage<NoiseStage>() : nullptr) {
        noise->amplitudeGain = smallShakeAmplitude;
        noise->frequencyGain = smallShakeFrequency;
    }
}

void CameraEffectsManager2D::StartHeavyShake() {
    if (auto* noise = virtualCamera ? virtualCamera->stage<NoiseStage>() : nullptr) {
        noise->amplitudeGain = heavyShakeAmplitude;
        noise->frequencyGain = heavyShakeFrequency;
    }
}

void CameraEffectsManager2D::StopShake() {
    if (auto* noise = virtualCamera ? virtualCamera->stage<NoiseStage>() : nullptr) {
        noise->amplitudeGain = 0.0f;
        noise->frequencyGain = 0.0f;
    }
}

void CameraEffectsManager2D::EnableDutchTilt() {
    if (virtualCamera) virtualCamera->lens.dutch = dutchTiltAngle;
}

void CameraEffectsManager2D::DisableDutchTilt() {
    if (virtualCamera) virtualCamera->lens.dutch = 0.0f;
}

void CameraEffectsManager2D::SwitchToTopDownView() {
    auto* body = virtualCamera ? virtualCamera->stage<FollowBody>() : nullptr;
    if (!body) return;
    body->followOffset = {0.0f, topDownHeight, 0.0f};
    // The offset only places the camera overhead; the quarter turn about x makes it face down. The
    // shoulder presets leave this rotation as it is, while ResetCamera clears it.
    virtualCamera->object().transform().setRotation(engine::maths::euler({90.0f, 0.0f, 0.0f}));
}

void CameraEffectsManager2D::SwitchToOverShoulderRight() {
    if (auto* body = virtualCamera ? virtualCamera->stage<FollowBody>() : nullptr)
        body->followOffset = {shoulderOffsetX, shoulderOffsetY, shoulderOffsetZ};
}

// Mirrors the right-hand view by the sign of x alone; height and distance are shared.
void CameraEffectsManager2D::SwitchToOverShoulderLeft() {
    if (auto* body = virtualCamera ? virtualCamera->stage<FollowBody>() : nullptr)
        body->followOffset = {-shoulderOffsetX, shoulderOffsetY, shoulderOffsetZ};
}

void CameraEffectsManager2D::DramaticPullBack() {
    if (!virtualCamera) return;
    // Added to the recorded offset, not the present one: (0, 2, -10) with height 3 and distance -5
    // gives (0, 5, -15) however often it is called. The field of view below changes even without a
    // follow body.
    if (auto* body = virtualCamera->stage<FollowBody>())
        body->followOffset = originalFollowOffset_ + glm::vec3(0.0f, pullBackHeight, pullBackDistance);
    virtualCamera->lens.fieldOfView = pullBackFOV;
}

void CameraEffectsManager2D::FocusOnTarget(engine::Object* newTarget) {
    if (!virtualCamera) return;
    // Position and aim are handed over together, so the camera does not follow one object while
    // looking at another.
    virtualCamera->follow = newTarget;
    virtualCamera->lookAt = newTarget;
}

// Turns the followed object itself, about an axis in its own space. Each call adds one frame's
// share of speed, so a steady turn needs a call every frame. An axis of zero length has no
// direction and is ignored.
void CameraEffectsManager2D::RotateAroundTarget(const glm::vec3& axis, float speed) {
    engine::Object* target = virtualCamera ? virtualCamera->follow.get() : nullptr;
    if (!target || glm::dot(axis, axis) <= 0.0f) return;
    engine::Transform& t = target->transform();
    t.setRotation(t.rotation() * engine::maths::angleAxis(engine::Time::deltaTime() * speed, axis));
}

void CameraEffectsManager2D::ResetCamera() {
    engine::CameraRig* rig = virtualCamera.get();
    if (!rig) return;
    // Without a body at start() the recorded offset and damping were never filled, so a body added
    // later keeps its own values.
    if (auto* body = rig->stage<FollowBody>(); body && hasFollowBody_) {
        body->followOffset = originalFollowOffset_;
        body->xDamping = originalXDamping_;
        body->yDamping = originalYDamping_;
        body->zDamping = originalZDamping_;
    }
    // Tilt, shake and rotation go to zero or no turn, not to recorded values; only the follow
    // settings and field of view are restored from start().
    rig->lens.dutch = 0.0f;
    rig->lens.fieldOfView = originalFOV_;
    if (auto* noise = rig->stage<NoiseStage>()) {
        noise->amplitudeGain = 0.0f;
        noise->frequencyGain = 0.0f;
    }
    rig->object().transform().setRotation(glm::quat(1, 0, 0, 0));
}
