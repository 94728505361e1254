#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Ref.h"

namespace engine {
class CameraRig;
class Object;
} // namespace engine

// A catch volume under and around a course (a trigger collider on its object): a character that falls
// into it is put back on the course at once, stopped. A race runner (the player or a rival) goes back
// to its last checkpoint with its movement values reset; during a mission the player's fall belongs to
// the mission (its fail zones offer the revive), so the player is caught only once the mission is
// over, while rivals are always caught. A character of the character-controller package
// (CharacterMotor) goes back to RespawnPoint when it is set, else to the last respawn point it reached
// (Respawn_Player); a keyboard character (a CharacterController) goes back to RespawnPoint, facing the
// way the point faces, with FollowCamera (the rig that follows it) taken along by the same step.
// OnCaught is raised after each catch. Other objects fall on through it.
//
// Scene fields: "RespawnPoint" (an object; optional for controller characters), "FollowCamera" (a
// CameraRig; optional), "OnCaught" (bindings).
class FallCatcher : public engine::Behaviour {
public:
    engine::Ref<engine::Object> RespawnPoint;
    engine::Ref<engine::CameraRig> FollowCamera;
    engine::BoundEvent OnCaught;

    void fields(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;

    int caught() const { return caught_; }

private:
    int caught_ = 0;
};
