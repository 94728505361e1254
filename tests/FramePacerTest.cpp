/*
 * Drives the frame pacer on a made-up clock and measures the rate that comes out, so no test
 * really sleeps or needs a display. Each simulated frame adds its work and swap time to the clock,
 * hands the time to the pacer and jumps to the moment it returns. Runs on the same Frames continue
 * from where the last one ended, so a test can settle the pacer first and measure afterwards.
 */
#include "engine/app/FramePacer.h"

#include <gtest/gtest.h>

using engine::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::duration;
using std::chrono::duration_cast;

namespace {

Clock::duration seconds(double s) {
    return duration_cast<Clock::duration>(duration<double>(s));
}

// A window's frames on a fake clock: each takes `work` seconds, then `swap` seconds of swap (the display's
// wait, when vsync works), then sleeps as the pacer says.
struct Frames {
    FramePacer pacer;
    Clock::time_point now{};

    // The frames a second over `count` frames.
    double run(int count, double work, double swap) {
        // Taken from the running clock, so the rate covers this call's frames alone.
        const Clock::time_point start = now;
        for (int i = 0; i < count; ++i) {
            now += seconds(work + swap);
            const Clock::time_point until = pacer.afterSwap(now);
            EXPECT_GE(until, now);
            now = until;
        }
        return count / duration<double>(now - start).count();
    }
};

} // namespace

TEST(FramePacerTest, PacesByTheDisplayUnlessVsyncDoes) {
    struct Case {
        const char* what;
        double refreshRate;
        bool vsyncRequested;
        double work, swap; // seconds a frame
        bool vsyncPaces;
        double framesPerSecond; // after the probe
    };
    // Where vsync waits, work and swap add up to one period: 0.002 + (1/60 - 0.002) = 1/60 s. In
    // the last case 0.025 s of work is already longer than 1/60 s, so the pacer has nothing to add
    // and 1/0.025 gives 40.
    const Case cases[] = {
        {"vsync that waits, 60 Hz", 60, true, 0.002, 1.0 / 60 - 0.002, true, 60},
        {"vsync that waits, 120 Hz", 120, true, 0.002, 1.0 / 120 - 0.002, true, 120},
        {"vsync refused, 120 Hz display", 120, false, 0.002, 0.0, false, 120},
        {"vsync taken but swaps return at once", 144, true, 0.001, 0.0, false, 144},
        {"display without a rate", 0, false, 0.001, 0.0, false, FramePacer::kFallbackRate},
        {"frames slower than the display", 60, false, 0.025, 0.0, false, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frames f;
        f.pacer.configure(c.refreshRate, c.vsyncRequested);
        // Gets the probe of the swaps over with, so its frames don't blur the rate measured below.
        f.run(FramePacer::kProbeSwaps + 1, c.work, c.swap);
        EXPECT_EQ(f.pacer.vsyncPaces(), c.vsyncPaces);
        EXPECT_NEAR(f.run(600, c.work, c.swap), c.framesPerSecond, c.framesPerSecond * 0.01);
    }
}

TEST(FramePacerTest, ALateFrameIsNotMadeUpWithABurst) {
    Frames f;
    f.pacer.configure(60, false);
    f.run(10, 0.001, 0.0);
    f.run(1, 0.2, 0.0); // a hitch of twelve periods
    // Making up the twelve lost periods would squeeze 60 frames into about 48 periods, near 75 a
    // second and far outside the tolerance.
    EXPECT_NEAR(f.run(60, 0.001, 0.0), 60, 0.6);
}

TEST(FramePacerTest, SwapsThatStopWaitingAreHeldToTwiceTheRate) {
    Frames f;
    f.pacer.configure(60, true);
    f.run(FramePacer::kProbeSwaps + 1, 0.002, 1.0 / 60 - 0.002);
    ASSERT_TRUE(f.pacer.vsyncPaces());
    // Frames of 0.001 s would run at 1000 a second if nothing held them; the limit is 2 * 60 =
    // 120.
    EXPECT_NEAR(f.run(600, 0.001, 0.0), 120, 1.2);
    f.pacer.setRefreshRate(0);
    EXPECT_DOUBLE_EQ(f.pacer.period(), 1.0 / FramePacer::kFallbackRate);
}
