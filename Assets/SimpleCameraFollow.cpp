/*
 * Each frame turns the object part of the way toward the target and moves the camera's field of
 * view part of the way to targetFOV. The two eases are independent: the zoom goes on without a
 * target, and the turn does not need a camera.
 */
#include "SimpleCameraFollow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

ENGINE_COMPONENT(SimpleCameraFollow);

void SimpleCameraFollow::fields(engine::Fields& f) {
    f("target", target);
    f("lookSpeed", lookSpeed);
    f("targetFOV", targetFOV);
    f("fovSpeed", fovSpeed);
}

void SimpleCameraFollow::awake() {
    camera_ = getComponent<engine::Camera>();
}

void SimpleCameraFollow::update() {
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = transform();
    if (target) {
        const glm::vec3 to = target->transform().position() - t.position();
        // A target at the camera's own position gives no direction to look in. The limit is on the
        // squared length, so it means a distance of one millionth of a unit.
        if (glm::dot(to, to) > 1e-12f) {
            const glm::quat look = engine::maths::lookRotation(to, {0.0f, 1.0f, 0.0f});
            t.setRotation(engine::maths::nlerp(t.rotation(), look, engine::maths::easeShare(lookSpeed, dt)));
        }
    }
    if (engine::Camera* camera = camera_.get())
        camera->fieldOfView += (targetFOV - camera->fieldOfView) * engine::maths::easeShare(fovSpeed, dt);
}
