#pragma once
#include "engine/core/LayerMask.h"
#include "engine/motor/MotorState.h"

namespace engine {

// Climbing a wall of the climbable layers: it starts when the character pushes toward such a wall
// right in front of its chest, on the ground or in the air. On the wall the forward axis climbs up and
// down and the side axis moves sideways, without gravity. At the top of the wall (the chest clears it)
// the character climbs over onto the top (a ledge) and the state ends with exit status 1; pulling
// down at the foot of the wall ends it with 0, its ExitInput (a jump) throws the character off the wall
// with 2.
//
// Scene fields: "ClimbSpeed", "Reach" (how far in front of the capsule a wall counts), "WallLayers",
// "ChestHeight" (above the feet).
class ClimbState : public MotorState {
public:
    float ClimbSpeed = 2.5f;
    float Reach = 0.5f;
    LayerMask WallLayers = 1u << 8;
    float ChestHeight = 1.2f;

    void fields(Fields& f) override;
    bool TryActivate() override;
    void Activate() override;
    void OnActiveStep(float dt) override;
    void TryExitState() override;

private:
    // The wall in front of the chest along `direction`: its normal and distance from the capsule's axis.
    bool wallAhead(const glm::vec3& direction, glm::vec3& normal, float& distance) const;
    bool climbOver();

    glm::vec3 wallNormal_{0.0f, 0.0f, -1.0f};
    int ending_ = -1; // the exit status decided in the last step, -1 while climbing
};

} // namespace engine
