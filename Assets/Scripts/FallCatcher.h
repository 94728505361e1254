#pragma once
#include "engine/core/Behaviour.h"

// A trigger on the ground beside, below or beyond a course: a runner that fell off the course and
// reaches it is put back at its last checkpoint, its movement values reset, so no fall lasts longer
// than the drop. During a mission the player's fall belongs to the mission (its fail zones offer the
// revive), so the player is caught only once the mission is over; rivals are always caught.
class FallCatcher : public engine::Behaviour {
public:
    void onTriggerEnter(engine::Collider& other) override;
};
