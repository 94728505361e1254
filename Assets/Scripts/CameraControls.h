#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

class PlayerScript;

// The race follow camera: every physics step it moves its object toward the runner's position plus
// `offset` with a critically damped spring. The runner's moves and the race camera reset change the
// offset; the object's rotation is the scene's.
class CameraControls : public engine::Behaviour {
public:
    glm::vec3 offset{0.0f, 5.5f, -2.2f};
    glm::vec3 playerPosition{0.0f}; // the runner's position at the last physics step
    engine::Ref<PlayerScript> player;
    glm::vec3 velocity{0.0f}; // the spring's velocity, kept between steps
    float cameraSmoothing = 0.2f;

    void fields(engine::Fields& f) override;
    void fixedUpdate() override;
};
