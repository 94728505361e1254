#include "engine/app/FramePacer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

void FramePacer::configure(double refreshRate, bool vsyncRequested) {
    setRefreshRate(refreshRate);
    mode_ = vsyncRequested ? Mode::Probing : Mode::Timer;
    probed_ = 0;
    next_ = {};
}

void FramePacer::setRefreshRate(double refreshRate) {
    period_ = 1.0 / (refreshRate > 0.0 ? refreshRate : kFallbackRate);
}

FramePacer::Clock::time_point FramePacer::paced(Clock::time_point now, double period) {
    // The next frame starts a period after this one was due, or after now when it is late: late frames
    // are not made up for with a burst.
    const Clock::time_point due = next_;
    next_ = std::max(next_, now) +
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
    return due > now ? due : now;
}

FramePacer::Clock::time_point FramePacer::afterSwap(Clock::time_point now) {
    if (mode_ == Mode::Probing) {
        if (probed_ > 0)
            intervals_[static_cast<size_t>(probed_ - 1)] =
                std::chrono::duration<double>(now - lastSwap_).count();
        lastSwap_ = now;
        if (probed_++ < kProbeSwaps) return now;
        // Swaps that wait for the display come a period apart, or a few when frames are slow; the median
        // leaves out the odd slow frame.
        std::nth_element(intervals_.begin(), intervals_.begin() + kProbeSwaps / 2, intervals_.end());
        if (intervals_[kProbeSwaps / 2] >= period_ * 0.75) {
            mode_ = Mode::Vsync;
        } else {
            mode_ = Mode::Timer;
            Log::info("Window: the swaps do not wait for the display; frames are paced at " +
                      std::to_string(static_cast<int>(std::lround(1.0 / period_))) + " a second");
        }
    }
    return paced(now, mode_ == Mode::Vsync ? period_ * 0.5 : period_);
}

} // namespace engine
