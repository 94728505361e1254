#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// Orbits its camera about the target's vertical axis at rotationSpeed degrees a second, keeping its
// distance and height and looking at the target, and stops at the bound of the yaw range it reaches
// (a range of a whole turn or more goes round and round). Yaws are read in the range's own terms, so
// a range below 0 (-90 to 90, say) works as well as 0 to 360.
class CameraAutoRotate : public engine::Behaviour {
public:
    engine::Ref<engine::Object> target;
    float rotationSpeed = 20.0f;
    float minRotationAngle = 0.0f;
    float maxRotationAngle = 360.0f;

    void fields(engine::Fields& f) override;
    void update() override;

    // The yaw (degrees) of a rotation, as the turn of the range [lo, hi] nearest to it.
    static float yawInRange(float yaw, float lo, float hi);
};
