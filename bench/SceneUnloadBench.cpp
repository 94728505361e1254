#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace engine;

// Unloading a scene of N root objects (each destroyed at once, from the back). The time per root
// stays flat as N grows: the unload is linear in the number of roots.
static void BM_UnloadSceneOfRoots(benchmark::State& state) {
    EngineOptions quiet;
    quiet.logEchoLevel = LogLevel::Error;
    Engine engine(quiet);
    const auto roots = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < roots; ++i)
            Object::create("Root");
        state.ResumeTiming();
        World::get().replaceActiveScene(std::make_unique<Scene>("Empty", -1));
    }
    state.SetComplexityN(state.range(0));
    state.counters["seconds_per_root"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * roots,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnloadSceneOfRoots)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
