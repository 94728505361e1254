#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class CharacterMotor;
class SharedFloat;
} // namespace engine

// Fall tuning of the controlled character on its object: while the character is in its "Fall" state
// the air movement is multiplied, air control is full, gravity is weakened and the character moves
// forward by itself; with no input from the player it is pushed forward. Leaving the fall puts the air
// values and the forward movement back as they were.
class ProjectileFall : public engine::Behaviour {
public:
    float fallForwardMultiplier = 2.0f;
    float gravityMultiplier = 0.3f;
    engine::Ref<engine::SharedFloat> airMovementVar;
    engine::Ref<engine::SharedFloat> airControlVar;
    engine::Ref<engine::SharedFloat> gravityPowerVar;

    void fields(engine::Fields& f) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void TryFindVariables();
    void OnStateChange(int stateID);
    void EnterFallState();
    void ExitFallState();

    bool isSetUp() const { return isSetup; }
    bool inFallState() const { return wasInFallState; }

private:
    bool inFall() const;

    float originalAirMovement = 0.0f;
    float originalAirControl = 0.0f;
    float originalGravityPower = 0.0f;
    engine::Ref<engine::CharacterMotor> animal;
    bool isSetup = false;
    bool wasInFallState = false;
    bool alwaysForwardBefore = false; // the motor's setting when the fall began
};
