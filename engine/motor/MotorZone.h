#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Ref.h"
#include "engine/motor/ModeKey.h"
#include "engine/motor/StateKey.h"

#include <vector>

namespace engine {

class MotorReaction;
class Object;

// A zone of the character controller: a trigger (the collider on its object) that, while the component
// is on, starts a state or a mode of every character whose own collider (the one on the motor's object)
// enters it, runs its reactions with that collider and raises OnEnter with the character's object. A
// state it starts can follow the zone's Points (a zipline's ends, a swing's arc). A zone without a state
// or a mode only reacts and raises OnEnter.
//
// Scene fields: "StateID", "ModeID", "Ability" (the mode's ability; 0 for the mode's own choice),
// "Points" (objects), "Reactions" (reaction components), "OnEnter" (bindings).
class MotorZone : public Behaviour {
public:
    StateKey StateID;
    ModeKey ModeID;
    int Ability = 0;
    std::vector<Ref<Object>> Points;
    std::vector<Ref<MotorReaction>> Reactions;
    BoundEvent OnEnter;

    void fields(Fields& f) override;
    void ops(Ops& o) override;
    void onTriggerEnter(Collider& other) override;

    // Switches the zone component on (the game's re-arm calls it after switching the zone off a while).
    void KelsaExit();
};

} // namespace engine
