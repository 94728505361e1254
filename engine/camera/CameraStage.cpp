/*
 * Turns a damping time into one frame's share of a gap: damping 1 and dt 0.5 give 0.9, two such
 * frames 0.99.
 */
#include "engine/camera/CameraStage.h"

#include <cmath>

namespace engine {

float CameraStage::damp(float damping, float dt) {
    if (dt <= 0.0f) return 0.0f;
    if (damping <= 0.0f) return 1.0f;
    constexpr float kLogResidual = 4.6051702f; // -ln(0.01)
    return 1.0f - std::exp(-kLogResidual * dt / damping);
}

} // namespace engine
