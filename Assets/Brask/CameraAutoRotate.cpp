/*
 * Each update reads the camera's yaw, advances it within the allowed range, and swings the camera
 * around the target by the difference. Working with the difference keeps distance and height
 * without storing them.
 */
#include "Brask/CameraAutoRotate.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

ENGINE_COMPONENT(CameraAutoRotate);

void CameraAutoRotate::fields(engine::Fields& f) {
    f("target", target);
    f("rotationSpeed", rotationSpeed);
    f("minRotationAngle", minRotationAngle);
    f("maxRotationAngle", maxRotationAngle);
    // Checked only while reading. std::clamp in update needs the lower bound not to be above the
    // upper one.
    if (f.reading() && minRotationAngle > maxRotationAngle)
        f.fail("minRotationAngle is above maxRotationAngle");
}

// For yaw 350 and range 0 to 90, base is 350 and the candidates are -10, 350 and 710. Their gaps
// are 10, 260 and 620, so -10 is returned and the camera is later clamped to 0, not to 90.
float CameraAutoRotate::yawInRange(float yaw, float lo, float hi) {
    // Of the turns yaw + 360 k, the one inside the range, else the one nearest to it.
    const float base = lo + engine::maths::repeat(yaw - lo, 360.0f);
    float best = base, bestGap = 1e30f;
    for (float candidate : {base - 360.0f, base, base + 360.0f}) {
        const float gap = candidate < lo ? lo - candidate : (candidate > hi ? candidate - hi : 0.0f);
        if (gap < bestGap) {
            best = candidate;
            bestGap = gap;
        }
    }
    return best;
}

void CameraAutoRotate::update() {
    if (!target) {
        engine::Log::warning("Camera target is not set!");
        return;
    }
    engine::Transform& t = transform();
    const float lo = minRotationAngle, hi = maxRotationAngle;
    const float y = yawInRange(t.eulerAngles().y, lo, hi);
    float a = y + rotationSpeed * engine::Time::deltaTime();
    if (hi - lo >= 360.0f)
        a = lo + engine::maths::repeat(a - lo, 360.0f); // a whole turn: round and round
    else
        a = std::clamp(a, lo, hi);
    const glm::vec3 pivot = target->transform().position();
    // At a bound a equals y, so the turn is zero and the camera rests. A camera starting outside
    // the range is brought to the nearest bound in one update.
    const glm::quat turn = engine::maths::angleAxis(a - y, {0.0f, 1.0f, 0.0f});
    t.setPosition(pivot + turn * (t.position() - pivot));
    t.lookAt(pivot);
}
