#pragma once
#include "engine/core/Component.h"

// The sensing runner's climb key.
class InputHandler : public engine::Component {
public:
    // E is held.
    bool IsAttemptingClimb() const;
};
