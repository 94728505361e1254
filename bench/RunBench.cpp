#include "engine/ads/AdNetwork.h"
#include "engine/app/Engine.h"
#include "engine/app/Runner.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;
using namespace engine;

namespace {
fs::path freshDir() {
    std::string pattern = (fs::temp_directory_path() / "parkour-run-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}
} // namespace

// A whole headless run of the real program, start to exit, of one frame of the splash: the engine's
// set-up and teardown (no sound device is opened when headless, and the exit waits for no callback).
static void BM_HeadlessRunStartToExit(benchmark::State& state) {
    const fs::path dir = freshDir();
    for (auto _ : state) {
        std::ostringstream out, err;
        const int status = Runner::run({"--headless", "--frames", "1", "--data-dir", dir.string()}, out, err);
        if (status != 0) state.SkipWithError(err.str().c_str());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessRunStartToExit)->Unit(benchmark::kMillisecond);

// Frames while an ad network callback is pending far in the future on the run's own clock: the
// worker is not woken for it, so such a frame costs what an empty one does.
static void BM_FrameWithAPendingAdCallback(benchmark::State& state) {
    EngineOptions o;
    o.serviceDelaysInRunTime = true;
    o.logEchoLevel = LogLevel::Error;
    Engine engine(o);
    if (state.range(0)) ads::AdNetwork::post([] {}, 1e6);
    engine.frame(1.0 / 60.0);
    for (auto _ : state)
        engine.frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithAPendingAdCallback)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
