#pragma once
// The frame-cost measure that the whole-scene benchmarks share: the process CPU time of a run of frames
// at 1/60 s, taken alternately on an empty engine and on the scene's, and the median over iterations.
#include "engine/app/Engine.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <vector>

namespace frame_cost {

inline double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds of `frames` frames of `engine`, after `setup` (not counted) made what they run.
template <class Setup> double runFrames(engine::Engine& engine, int frames, Setup&& setup) {
    setup();
    const double start = cpuSeconds();
    for (int i = 0; i < frames; ++i)
        engine.frame(1.0 / 60.0);
    return cpuSeconds() - start;
}

// Microseconds per frame of a scene's run over that of an empty engine's run of as many frames.
inline double usPerFrameOverEmpty(double sceneCpu, double emptyCpu, int frames) {
    return (sceneCpu - emptyCpu) / frames * 1e6;
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The counters us_per_frame (median over the iterations) and us_per_frame_min (the least).
inline void reportPerFrame(benchmark::State& state, const std::vector<double>& perFrame) {
    state.counters["us_per_frame"] = median(perFrame);
    if (!perFrame.empty())
        state.counters["us_per_frame_min"] = *std::min_element(perFrame.begin(), perFrame.end());
}

} // namespace frame_cost
