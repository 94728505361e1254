#pragma once
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/motor/StateKey.h"

#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace engine {

class CharacterMotor;
class SharedFloat;

// Where a state may start by itself.
enum class StateStart { Anywhere, OnGround, InAir };

// A state of the character controller (idle, locomotion, jump, fall, climb, slide, and the game's own),
// a component on the motor's object or below it. The motor's state machine calls its hooks: TryActivate
// when it looks for a state to start, Activate when it starts it, every physics step OnActiveStep
// (movement) and TryExitState (exit conditions, which call AllowStateExit), and ExitState when another
// state takes over.
//
// The base state does what its settings say, which is all that states without code of their own need:
// it starts on its Input (where StartsWhere allows), sets its animator trigger and bool, gives its
// Launch velocity, steers in the air by AirSpeed and AirControl, falls under gravity (Gravity), follows
// the points of the zone that started it at PathSpeed (hanging at PathOffset from them) and ends after
// MinTime on landing (ExitOnGround), at the end of the path, when ExitInput is pressed, or at MaxTime.
//
// Scene fields: "ID", "Priority", "Input", "StartsWhere" ("Anywhere", "OnGround", "InAir"),
// "AnimatorTrigger", "AnimatorBool", "Gravity", "Launch" (x right, y up, z forward), "AirSpeed",
// "AirControl", "PathSpeed", "PathOffset", "MinTime", "MaxTime", "ExitOnGround", "ExitInput".
class MotorState : public Component {
public:
    StateKey ID;
    int Priority = 0;
    std::string Input;
    StateStart StartsWhere = StateStart::Anywhere;
    std::string AnimatorTrigger;
    std::string AnimatorBool;
    bool Gravity = true;
    glm::vec3 Launch{0.0f};
    float AirSpeed = 0.0f;
    float AirControl = 0.0f;
    float PathSpeed = 0.0f;
    glm::vec3 PathOffset{0.0f, -2.0f, 0.0f};
    float MinTime = 0.0f;
    float MaxTime = 0.0f;
    bool ExitOnGround = false;
    std::string ExitInput;

    void fields(Fields& f) override;

    // The machine's hooks.
    virtual std::string StateName() const { return ID.name(); }
    virtual std::string StateIDName() const { return ID.name(); }
    // Whether the state would start now: its Input pressed where StartsWhere allows (no Input: never).
    virtual bool TryActivate();
    // The state starts: the motor has made it its active state.
    virtual void Activate();
    virtual void OnActiveStep(float dt);
    // Looks at the exit conditions; calls AllowStateExit when one holds.
    virtual void TryExitState();
    // Lets the machine leave the state (it may still go on, if nothing else wants to start).
    virtual void AllowStateExit();
    // A number telling how the state ended, for the animator ("StateExitStatus") and the game.
    virtual void SetExitStatus(int status);
    // Another state took over.
    virtual void ExitState();
    // The state's public shared float of that name, or null (the base has none).
    virtual SharedFloat* sharedFloat(std::string_view /*name*/) const { return nullptr; }

    bool IsActive() const { return active_; }
    bool CanExit() const { return canExit_; }
    int exitStatus() const { return exitStatus_; }
    float ActiveTime() const { return time_; }
    // The motor this state belongs to (on its object or a parent); null when there is none.
    CharacterMotor* motor() const;
    // Whether the state follows the points of the zone that started it, and whether it has reached their end.
    bool followingPath() const { return pathIndex_ >= 0; }
    bool pathDone() const { return pathDone_; }

protected:
    // Whether the character is where StartsWhere lets it start.
    bool startsHere() const;
    void followPath(float dt);

private:
    friend class CharacterMotor;
    void advanceTime(float dt) { time_ += dt; }

    bool active_ = false;
    bool canExit_ = false;
    int exitStatus_ = 0;
    float time_ = 0.0f;
    int pathIndex_ = -1;
    bool pathDone_ = false;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::StateStart, "Anywhere", "OnGround", "InAir");
