#pragma once
#include <cstdint>

namespace engine {

// Game time, unscaled time and real time. Game time advances by the frame's real time times the time
// scale, unscaled time by the frame's real time; neither moves while the game is held (a full-screen
// ad covers it). Real time, the run's own clock, always advances. Inside physics steps deltaTime() is
// the fixed step.
class Time {
public:
    static constexpr float fixedDeltaTime = 0.02f;

    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();                  // game seconds since start
    static double timePrecise();          // the same, unrounded
    static float unscaledTime();          // the game's real seconds since start, held with it
    static double unscaledTimePrecise();  // the same, unrounded
    static double realtimeSinceStartup(); // the run's real seconds since start, never held
    static float timeScale();
    static void setTimeScale(float scale);
    static int64_t frameCount();
    static bool inFixedStep();

    // Driven by the engine's frame loop; a held frame moves real time only.
    static void beginFrame(double realDelta, bool held = false);
    static void setInFixedStep(bool inStep);
};

} // namespace engine
