#include "Parkour_Asset/Script/BackgroundQuadController.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

ENGINE_COMPONENT(BackgroundQuadController);

namespace {
constexpr float kMargin = 1.2f;

// Relative comparison: around 60 degrees the tolerance is 0.00006, so rounding noise triggers no
// resize. Near zero the tiny floor lets two equal values still pass the strict test.
bool approximately(float a, float b) {
    const float tolerance =
        std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8.0f * std::numeric_limits<float>::min());
    return std::abs(a - b) < tolerance;
}
} // namespace

void BackgroundQuadController::fields(engine::Fields& f) {
    f("virtualCamera", virtualCamera);
    f("quadTransform", quadTransform);
    f("quadDistance", quadDistance);
}

void BackgroundQuadController::start() {
    mainCamera_ = engine::Camera::main();
    if (!mainCamera_)
        engine::Log::warning(
            std::string("BackgroundQuadController on ")
                .append(object().path())
                .append(": no main camera (tagged \"MainCamera\"); the background stays put"));
    if (!quadTransform)
        engine::Log::warning(std::string("BackgroundQuadController on ")
                                 .append(object().path())
                                 .append(": no quad set; nothing to place"));
    if (virtualCamera) lastFOV = virtualCamera->lens.fieldOfView;
    UpdateQuadSize();
}

void BackgroundQuadController::lateUpdate() {
    if (!quadTransform || !mainCamera_) return;
    if (virtualCamera && !approximately(virtualCamera->lens.fieldOfView, lastFOV)) {
        lastFOV = virtualCamera->lens.fieldOfView;
        UpdateQuadSize();
    }
    PositionQuadInFrontOfCamera();
}

void BackgroundQuadController::UpdateQuadSize() {
    if (!quadTransform || !mainCamera_) return;
    const float fov = virtualCamera ? virtualCamera->lens.fieldOfView : mainCamera_->fieldOfView;
    const float h = 2.0f * quadDistance * std::tan(glm::radians(fov * 0.5f));
    const glm::vec2 screen(engine::Input::screenSize());
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 16.0f / 9.0f;
    quadTransform->transform().setLocalScale(glm::vec3(h * aspect * kMargin, h * kMargin, 1.0f));
}

void BackgroundQuadController::PositionQuadInFrontOfCamera() {
    if (!quadTransform || !mainCamera_) return;
    const engine::Transform& camera = mainCamera_->transform();
    engine::Transform& quad = quadTransform->transform();
    quad.setPosition(camera.position() + camera.forward() * quadDistance);
    quad.setRotation(engine::maths::lookRotation(-camera.forward(), camera.up()));
}
