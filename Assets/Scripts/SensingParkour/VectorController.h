#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <glm/glm.hpp>

namespace engine {
class Animator;
class CharacterController;
} // namespace engine
class EnvironmentSensor;
class InputHandler;
class ParkourAI;

// The sensing runner: a capsule character that runs along its facing by itself. The movement keys turn
// it (relative to the main camera's heading), Space jumps, Left Control slides, E climbs a wall of the
// "ClimbableWalls" layer; a wall ahead makes it stumble, and one lower than 1.5 is climbed over by
// itself. Landings are blended by the time spent in the air. Everything moves per second of game time.
//
// Moves that take time run as timed sequences, one of a kind at a time: the climb, the slide and the
// movement pauses (stumbles, hard landings), which overlap by counting: the run stops while any pause
// runs and goes on at its speed when the last one ends.
class VectorController : public engine::Behaviour {
public:
    float maxClimbHeight = 2.0f; // highest climbable wall for the key climb
    float baseSpeed = 8.0f;      // running speed after a key climb ends without sprint
    float sprintSpeed = 12.0f;   // ... with Left Shift held
    float freeFallSpeed = 10.0f; // running speed from the start
    float gravity = 30.0f;       // units per second squared
    float obstacleDetectionRange = 2.0f;
    float jumpHeight = 1.6f;  // how high a jump rises
    float slideHeight = 0.9f; // the capsule's height during a slide
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<engine::Animator> animator;
    engine::Ref<ParkourAI> parkourAI;
    float currentSpeed = 0.0f; // units per second
    engine::Ref<EnvironmentSensor> environmentSensor;
    engine::Ref<InputHandler> inputHandler;

    bool isClimbing() const { return isClimbing_; }
    bool isBoosting() const { return isBoosting_; }
    bool isSprinting() const { return isSprinting_; }
    bool justLanded() const { return justLanded_; }
    bool isSliding() const { return sliding_; }
    // Movement pauses running now.
    int pauseCount() const { return pauses_; }
    float verticalVelocity() const { return verticalVelocity_; }

    void fields(engine::Fields& f) override;
    void start() override;
    void update() override;
    void onDisable() override;

private:
    void takeParts();
    void keyClimb();
    void wallReaction();
    void readInput();
    void chooseAction();
    void moveStep();
    void updateAnimator();
    void clearStumble();
    // A landing after `airTime_` in the air; the state form answers only out of a fall or a jump.
    void land(bool stateForm);
    void startPause(float seconds);
    void setRunSpeed(float speed);
    void standUp();
    void startClimb(float topAboveFeet, bool byKey);
    glm::vec3 facing() const;
    engine::Sequence MovementPause(float seconds);
    engine::Sequence ClimbSequence(float top, bool byKey);
    engine::Sequence SlideSequence(float seconds);

    bool isClimbing_ = false;
    bool isBoosting_ = false; // nothing boosts this runner yet: the camera reads it
    bool isSprinting_ = false;
    bool justLanded_ = false; // nor does it shake the camera on landing
    bool sliding_ = false;
    float verticalVelocity_ = -2.0f;
    float airTime_ = 0.0f;
    bool hasStumbled_ = false;
    glm::vec2 heldAxes_{0.0f}; // the movement axes of the last frame
    float turnFrom_ = 0.0f;    // the camera's heading when they last changed
    int pauses_ = 0;
    float pausedSpeed_ = 0.0f;
    float standingHeight_ = 0.0f;
    glm::vec3 standingCenter_{0.0f};
    float standingStep_ = 0.0f;
};
