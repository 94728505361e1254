/*
 * Builds six smooth channels from sine waves over an accumulated time, three for position and
 * three for angles, which CameraRig::step mixes into its shot.
 */
#include "engine/camera/NoiseStage.h"

#include "engine/core/Fields.h"

#include <cmath>

namespace engine {

void NoiseStage::fields(Fields& f) {
    f("amplitudeGain", amplitudeGain);
    f("frequencyGain", frequencyGain);
    f("positionAmplitude", positionAmplitude);
    f("rotationAmplitude", rotationAmplitude);
    f("frequency", frequency);
    f("seed", seed);
}

void NoiseStage::step(float dt, glm::vec3& positionOffset, glm::vec3& eulerOffset) {
    // The gain scales each time step and not the total, so changing frequencyGain alters the pace
    // without a jump in the waves.
    time_ += std::max(0.0f, dt) * frequencyGain;
    // Two waves of unrelated periods per channel, their phases set by the seed: smooth and not repeating
    // soon.
    float n[6];
    for (int i = 0; i < 6; ++i) {
        // Seed 0 and channel 1 give 104729 % 6283 = 4201, a phase of 4.201 radians.
        const float phase = static_cast<float>((seed * 7919 + i * 104729) % 6283) * 0.001f;
        const float f1 = frequency * (0.83f + 0.11f * static_cast<float>(i));
        const float tau = 6.2831853f * time_;
        // The weights sum to 1, which keeps each channel within -1 to 1.
        n[i] = 0.65f * std::sin(tau * f1 + phase) + 0.35f * std::sin(tau * f1 * 2.31f + phase * 1.7f + 1.3f);
    }
    positionOffset = positionAmplitude * glm::vec3(n[0], n[1], n[2]) * amplitudeGain;
    eulerOffset = rotationAmplitude * glm::vec3(n[3], n[4], n[5]) * amplitudeGain;
}

} // namespace engine
