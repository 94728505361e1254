#pragma once
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

// What the mission flow needs of the runner it revives: where it was last saved and a way to
// start its movement afresh there. The runner component implements it beside its own base.
class CheckpointRunner {
public:
    virtual ~CheckpointRunner() = default;

    // The object whose position the runner is put back to; absent before any checkpoint.
    virtual engine::Ref<engine::Object> reviveCheckpoint() const = 0;
    virtual void ResetMovementValues() = 0;
};
