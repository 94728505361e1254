#pragma once
#include <array>
#include <chrono>

namespace engine {

// Paces a window's frames by its display. Where vsync works, the swap itself waits for the display and
// the pacer adds nothing. Where it does not (the driver refused it, or its swaps return at once, as on
// a virtual display or with a software renderer), the pacer waits for the next refresh of the display's
// mode, at 60 a second when the display does not tell its rate.
//
// Whether vsync works is measured on the first kProbeSwaps swaps, which are not paced. Frames are never
// let run faster than twice the display's rate, in case the swaps stop waiting later on.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr double kFallbackRate = 60.0;
    static constexpr int kProbeSwaps = 30;

    // The display mode's refresh rate (0 when unknown) and whether the driver took the vsync request.
    void configure(double refreshRate, bool vsyncRequested);
    // For a window that moved to a display of another rate.
    void setRefreshRate(double refreshRate);

    // Call after each swap: the time to wait until before the next frame (at most `now` when there is
    // nothing to wait for).
    Clock::time_point afterSwap(Clock::time_point now);
    // For a frame shown without a swap (nothing changed): the time to wait until, a refresh later, as a
    // swap that waits for the display would have waited.
    Clock::time_point withoutSwap(Clock::time_point now) { return paced(now, period_); }
    // While the first swaps are measured, every frame must swap.
    bool probing() const { return mode_ == Mode::Probing; }

    // Seconds between the display's refreshes.
    double period() const { return period_; }
    // Whether the swaps wait for the display (false until measured).
    bool vsyncPaces() const { return mode_ == Mode::Vsync; }

private:
    enum class Mode { Probing, Vsync, Timer };

    Clock::time_point paced(Clock::time_point now, double period);

    double period_ = 1.0 / kFallbackRate;
    Mode mode_ = Mode::Timer;
    int probed_ = 0;
    Clock::time_point lastSwap_{};
    std::array<double, kProbeSwaps> intervals_{}; // seconds between the probed swaps
    Clock::time_point next_{};
};

} // namespace engine
