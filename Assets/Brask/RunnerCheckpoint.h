#pragma once
#include "QV_AllData/CheckpointRunner.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

// What the mission manager revives on a runner-levels character: the point it was last saved at
// (none until it passes a checkpoint, a trigger tagged "Checkpoint"; the manager then uses where the
// level started it) and a fresh start of its movement there, on the character's own controller.
//
// Scene fields: "lastCheckpoint" (an object whose position is the revive point; optional).
class RunnerCheckpoint : public engine::Behaviour, public CheckpointRunner {
public:
    engine::Ref<engine::Object> lastCheckpoint;

    void fields(engine::Fields& f) override;

    static constexpr const char* kCheckpointTag = "Checkpoint";

    void onTriggerEnter(engine::Collider& other) override;
    engine::Ref<engine::Object> reviveCheckpoint() const override { return lastCheckpoint; }
    // Moves the body (and its follow camera with it) to where the character now stands and stops it.
    void ResetMovementValues() override;
};
