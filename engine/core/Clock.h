#pragma once
#include <cstdint>

namespace engine {

// The engine's game time, the game's unscaled time and the run's real time (read through Time).
class Clock {
public:
    double gameTime = 0.0;
    double unscaledTime = 0.0;
    double realTime = 0.0;
    double frameDelta = 0.0;
    double unscaledDelta = 0.0;
    double realDelta = 0.0;
    float scale = 1.0f;
    int64_t frames = 0;
    bool fixedStep = false;
};

} // namespace engine
