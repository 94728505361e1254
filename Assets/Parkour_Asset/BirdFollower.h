#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace engine {
class Animator;
class Object;
class Rigidbody;
} // namespace engine

// The companion bird: while the character moves it flies after it (above and behind, with a little
// jitter) looking at it; while the character stands still it perches on the character's shoulder point.
// Positions move in straight lines toward their targets. When the character it follows is switched off
// (a character change), it takes the character played now and its shoulder point.
class BirdFollower : public engine::Behaviour {
public:
    engine::Ref<engine::Object> player;        // its transform is followed
    engine::Ref<engine::Object> shoulderPoint; // where it perches
    glm::vec3 followOffset{0.0f, 2.0f, -1.0f};
    float followSpeed = 5.0f;
    float sittingSpeed = 2.0f;
    float randomMovementRange = 0.5f;
    float idleThreshold = 0.1f;
    float smoothFactor = 0.1f;

    void fields(engine::Fields& f) override;
    void start() override;
    void fixedUpdate() override;

    bool sitting() const { return isSitting; }

private:
    void findPlayer();

    glm::vec3 targetPosition{0.0f};
    engine::Ref<engine::Rigidbody> playerRb;
    bool isSitting = false;
    engine::Ref<engine::Animator> animator;
};
