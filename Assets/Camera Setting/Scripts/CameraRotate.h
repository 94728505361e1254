#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// An orbit camera around a target point: the mouse turns it ("Mouse X", "Mouse Y"), the wheel zooms it
// ("Mouse ScrollWheel"), and the middle button with left Alt and left Control held zooms it with the
// mouse. The camera eases toward the turn and the distance asked for at a rate per second
// (zoomDampening), so it moves alike at any frame rate. Without a target it makes one, "Cam Target",
// averageDistance in front of itself.
class CameraRotate : public engine::Behaviour {
public:
    engine::Ref<engine::Object> targetObject;
    glm::vec3 targetOffset{0.0f};
    float averageDistance = 5.0f;
    float maxDistance = 20.0f;
    float minDistance = 0.6f;
    float xSpeed = 200.0f;
    float ySpeed = 200.0f;
    int yMinLimit = -80;
    int yMaxLimit = 80;
    int zoomSpeed = 40;
    float zoomDampening = 5.0f;

    void fields(engine::Fields& f) override;
    void onEnable() override;
    void start() override;
    void lateUpdate() override;

    void Init();
    float yaw() const { return xDeg_; }
    float pitch() const { return yDeg_; }
    float distance() const { return currentDistance_; }

private:
    float xDeg_ = 0.0f;
    float yDeg_ = 0.0f;
    float currentDistance_ = 5.0f;
    float desiredDistance_ = 5.0f;
    glm::quat currentRotation_{1, 0, 0, 0};
    glm::quat desiredRotation_{1, 0, 0, 0};
    glm::quat rotation_{1, 0, 0, 0};
    glm::vec3 position_{0.0f};
};
