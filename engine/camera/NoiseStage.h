#pragma once
#include "engine/camera/CameraStage.h"

namespace engine {

// Shakes the camera, as a hand-held one shakes: smooth noise on its position (units, camera axes) and
// on its pitch, heading and roll (degrees), scaled by amplitudeGain, its pace by frequencyGain.
class NoiseStage : public CameraStage {
public:
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    glm::vec3 positionAmplitude{0.05f, 0.05f, 0.03f};
    glm::vec3 rotationAmplitude{0.6f, 0.6f, 0.3f};
    float frequency = 1.5f; // cycles per second at gain 1
    int seed = 0;

    void fields(Fields& f) override;
    // Advances the noise by dt seconds and gives this frame's offsets.
    void step(float dt, glm::vec3& positionOffset, glm::vec3& eulerOffset);

private:
    float time_ = 0.0f;
};

} // namespace engine
