#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

class PlayerScript;

// A checkpoint across the course: the runner passing it takes it as its revive point (its sound plays
// and its second child, the "not yet passed" marker, goes out); a rival passing it takes it as the place
// a fall puts it back to and picks one of the checkpoint's platforms at random as its next steering
// target.
class Checkpoint : public engine::Behaviour {
public:
    engine::Ref<PlayerScript> player; // found when the scene starts
    std::vector<engine::Ref<engine::Object>> correspondingPlatform;

    void fields(engine::Fields& f) override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};
