/*
 * Picks a target view and a rate from the runner's state each late frame, then closes part of the
 * gap to it. Without a runner or a rig it leaves the lens alone.
 */
#include "Scripts/SensingParkour/VectorCamera.h"

#include "Scripts/SensingParkour/VectorController.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

ENGINE_COMPONENT(VectorCamera);

namespace {
constexpr float kFastRate = 5.0f; // per second, toward the boost and sprint views
constexpr float kRunRate = 3.0f;  // back to the running view
} // namespace

void VectorCamera::fields(engine::Fields& f) {
    f("vcam", vcam);
    f("normalFOV", normalFOV);
    f("sprintFOV", sprintFOV);
    f("boostFOV", boostFOV);
    f("fallShakeIntensity", fallShakeIntensity);
}

void VectorCamera::start() {
    player = engine::Object::findObjectOfType<VectorController>();
    if (!vcam) vcam = getComponent<engine::CameraRig>();
}

void VectorCamera::lateUpdate() {
    if (!player || !vcam) return;
    float target = normalFOV, rate = kRunRate;
    // Tested first, so boosting wins when the runner also sprints.
    if (player->isBoosting()) {
        target = boostFOV;
        rate = kFastRate;
    } else if (player->isSprinting()) {
        target = sprintFOV;
        rate = kFastRate;
    }
    float& fov = vcam->lens.fieldOfView;
    // Moves by a share of the remaining gap, so it slows as it nears the target: with a share of
    // 0.1, 60 goes to 61 and then 61.9 on the way to 70.
    fov += (target - fov) * engine::maths::easeShare(rate, engine::Time::deltaTime());
    // A rig without a noise stage gets no shake.
    if (player->justLanded())
        if (auto* noise = vcam->stage<engine::NoiseStage>()) noise->amplitudeGain = fallShakeIntensity;
}
