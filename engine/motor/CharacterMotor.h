#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/motor/ModeKey.h"
#include "engine/motor/MotorTag.h"
#include "engine/motor/StateKey.h"

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Animator;
class CapsuleCollider;
class MotorMode;
class MotorState;
class MotorZone;
class Rigidbody;
class SharedFloat;

// The controlled character of the character-controller package: a rigid body with an upright capsule,
// moved by a state machine of MotorState components (found on its object and below, the order of the
// hierarchy being "the list of states"), with modes (MotorMode) played on top, a stance, named inputs
// and a movement input.
//
// The state machine, every physics step:
//   1. the ground is sensed below the capsule;
//   2. a playing mode ends when its ability's time is over; a mode input pressed on the ground plays its
//      mode;
//   3. the active state looks at its exit conditions (TryExitState) and may allow its exit;
//   4. if the active state allows its exit, the states are asked, highest Priority first, whether they
//      would start now (TryActivate); the first that says yes becomes the active state (if it is not
//      already); a state that does not allow its exit holds, whatever the others want;
//   5. the active state moves the character (OnActiveStep);
//   6. the animator's "Speed" and "Grounded" parameters follow the body.
// Zones and game code may start a state at once (State_Activate), whatever the active one says.
// OnStateChange is raised after every change of the active state, with the new state key's id.
//
// Input: MotorInput (or game code) sets the movement axes every frame (x right, y forward, relative to
// the main camera's heading when the stick was pushed that way: a stick held one way keeps its heading
// while the camera comes round behind the character, and a stick let go, or pushed more than 45 degrees
// round, takes the camera's heading then) and presses named inputs ("Jump", "Slide", "Action"); a press
// is kept for a quarter of a second of game time until a state or mode takes it. Move() sets the movement
// input of one frame in place of the axes. AlwaysForward moves forward whatever the forward axis says.
//
// Scene fields: "TurnSpeed" (degrees a second), "SlopeLimit" (degrees), "GroundLayers",
// "AnimatorRunSpeed" (the speed shown as running), "AirControl" and "GravityPower" (shared floats; 2 and
// 1 without them), "AlwaysForward", "Tags" (tag names), "DefaultStance", "CrouchStance",
// "CrouchHeight" (the capsule's height in the crouching stance).
class CharacterMotor : public Behaviour {
public:
    float TurnSpeed = 720.0f;
    float SlopeLimit = 50.0f;
    LayerMask GroundLayers = ~(1u << 2);
    float AnimatorRunSpeed = 6.0f;
    Ref<SharedFloat> AirControl;
    Ref<SharedFloat> GravityPower;
    bool AlwaysForward = false;
    std::vector<MotorTag> Tags;
    std::string DefaultStance = "Stand";
    std::string CrouchStance = "Crouch";
    float CrouchHeight = 1.0f;

    // Raised after every change of the active state, with the new state's key id.
    Event<int> OnStateChange;

    void fields(Fields& f) override;
    void ops(Ops& o) override;
    void awake() override;
    void onEnable() override;
    void fixedUpdate() override;

    // States.
    MotorState* ActiveState() const { return active_.get(); }
    StateKey activeStateID() const; // the empty key when no state plays
    const std::vector<Ref<MotorState>>& states() const;
    MotorState* state(const StateKey& key) const;
    // Starts the state of that key now, interrupting the active one; false (and a warning) when the
    // character has no such state. A zone passes itself, so that the state can follow its points.
    bool State_Activate(const StateKey& key, MotorZone* zone = nullptr);
    void State_Activate(const std::string& key) { State_Activate(StateKey(key)); }
    // The zone that started the active state (absent for states started otherwise).
    MotorZone* activeZone() const { return zone_.get(); }

    // Modes.
    MotorMode* ActiveMode() const; // null when no mode plays
    MotorMode* mode(const ModeKey& key) const;
    // Plays a mode's ability (0: the mode's active ability); false when there is no such mode or ability.
    bool Mode_Activate(const ModeKey& key, int ability = 0);
    // The mode whose abilities Mode_Pin_Ability selects (playing a mode pins it).
    void Mode_Pin(const ModeKey& key);
    MotorMode* pinnedMode() const;
    // Selects the ability the pinned mode plays from now on; 0 changes nothing.
    virtual void Mode_Pin_Ability(int ability);
    // Stops a playing mode.
    virtual void Mode_Interrupt();

    // Stance.
    const std::string& Stance() const { return stance_; }
    void Stance_Set(const std::string& stance);
    virtual void Stance_Reset();

    // Input.
    void SetInputAxis(glm::vec2 axis);
    glm::vec2 inputAxis() const { return axis_; }
    // This frame's movement input in the character's own frame (x right, z forward: where it faces), in
    // place of the axes.
    virtual void Move(const glm::vec3& move);
    void PressInput(const std::string& name);
    bool inputPressed(std::string_view name) const;
    void consumeInput(std::string_view name);
    // Clears the movement input (the axes and a pending Move).
    void ResetCameraInput();
    // True while the player gives movement input (not counting AlwaysForward or Move).
    bool MovementDetected() const;
    void setAlwaysForward(bool on) { AlwaysForward = on; }
    // The movement input now, local (x right, y forward): Move's, else the axes, with AlwaysForward.
    glm::vec2 moveAxis() const;
    // The same in the world, along the ground, at most 1 long: the axes turned by the main camera's
    // heading (as it was when the stick was pushed this way), Move()'s input by the character's.
    glm::vec3 moveDirection() const;

    // Body, for the states.
    Rigidbody* body() const { return body_.get(); }
    Animator* animator() const { return animator_.get(); }
    glm::vec3 position() const;
    glm::vec3 forward() const;
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    void teleport(const glm::vec3& position);
    float height() const;
    float radius() const;
    bool grounded() const { return grounded_; }
    // Grounded now or within the last `seconds`.
    bool groundedWithin(float seconds) const;
    glm::vec3 groundNormal() const { return groundNormal_; }
    float gravityPower() const;
    float airControl() const;
    // Steps the velocity toward a horizontal velocity along the ground, at most `acceleration` a second,
    // keeping the feet on it.
    void moveOnGround(const glm::vec3& target, float acceleration, float dt);
    // Turns the horizontal velocity toward `target` by `control` a second (0 keeps it).
    void steerInAir(const glm::vec3& target, float control, float dt);
    void applyGravity(float dt);
    // Turns toward a horizontal direction at TurnSpeed.
    void turnTowards(const glm::vec3& direction, float dt);
    void faceDirection(const glm::vec3& direction);

private:
    void collectParts() const;
    void senseGround();
    void stepMode(float dt);
    void pickState();
    void activate(MotorState& state, MotorZone* zone);
    void updateAnimator();
    void applyStanceHeight();
    static glm::vec3 cameraForward(); // the main camera's heading along the ground

    Ref<Rigidbody> body_;
    Ref<CapsuleCollider> capsule_;
    Ref<Animator> animator_;
    // Found when first needed (the motor's own creation, or a neighbour's that asks earlier).
    mutable std::vector<Ref<MotorState>> states_;
    mutable std::vector<Ref<MotorState>> byPriority_;
    mutable std::vector<Ref<MotorMode>> modes_;
    mutable bool collected_ = false;
    Ref<MotorState> active_;
    Ref<MotorZone> zone_;
    Ref<MotorMode> activeMode_;
    Ref<MotorMode> pinnedMode_;
    int modeAbility_ = 0;
    float modeTime_ = 0.0f;
    std::string stance_;
    float standingHeight_ = 1.8f;
    glm::vec3 standingCenter_{0.0f, 0.9f, 0.0f};

    glm::vec2 axis_{0.0f};
    bool pushed_ = false;            // the stick is held one way ...
    float pushAngle_ = 0.0f;         // ... this way (degrees from forward, toward the right) ...
    glm::vec3 pushForward_{0, 0, 1}; // ... since the camera looked along this
    glm::vec3 move_{0.0f};
    int64_t moveFrame_ = -10;
    std::unordered_map<std::string, float> pressed_; // input name -> game time of the press

    bool grounded_ = false;
    float groundDistance_ = 0.0f;
    glm::vec3 groundNormal_{0.0f, 1.0f, 0.0f};
    float lastGrounded_ = -1e9f;
};

} // namespace engine
