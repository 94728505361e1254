#pragma once
#include <cstdint>

namespace engine {

// Game time and real time. Game time advances by the frame's real time times the time scale;
// real time always advances. Inside physics steps deltaTime() is the fixed step.
class Time {
public:
    static constexpr float fixedDeltaTime = 0.02f;

    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();                  // game seconds since start
    static double timePrecise();          // the same, unrounded
    static float unscaledTime();          // real seconds since start
    static double realtimeSinceStartup(); // the same, unrounded
    static float timeScale();
    static void setTimeScale(float scale);
    static int64_t frameCount();
    static bool inFixedStep();

    // Driven by the engine's frame loop.
    static void beginFrame(double realDelta);
    static void setInFixedStep(bool inStep);
};

} // namespace engine
