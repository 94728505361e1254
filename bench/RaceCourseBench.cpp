// The race course: the real first course of the race build (RaceLevel0) headless and without drawing,
// with the runner and its five rivals running from the start press on. 2100 frames at 1/60 s (35 s of
// running, the runner just short of the finish): the runners' probes, moves and steering, the course
// pieces' triggers, the finish flag's standings, the interface and the physics of the whole course.
// Counters: us_per_frame, the CPU time per frame of the course minus that of an empty engine, measured
// alternately, median over the iterations (us_per_frame_min the least); runner_z, rivals_running.
#include "FrameCost.h"
#include "Scripts/Enemy.h"
#include "Scripts/PlayerScript.h"
#include "Tovin_Characters/GameManager.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr int kFrames = 2100;

fs::path makeDir() {
    std::string pattern = (fs::temp_directory_path() / "parkour-race-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

EngineOptions options(const fs::path& dir) {
    EngineOptions o;
    o.dataDir = dir;
    o.assetsDir = PARKOUR_ASSETS_DIR;
    o.serviceDelaysInRunTime = true;
    o.logEchoLevel = LogLevel::Error;
    return o;
}

} // namespace

static void RaceCourse(benchmark::State& state) {
    std::vector<double> perFrame;
    for (auto _ : state) {
        const fs::path dir = makeDir();
        {
            Engine empty(options(dir));
            const double emptyCpu = frame_cost::runFrames(empty, kFrames, [] {});
            Engine engine(options(dir));
            std::string error;
            if (!SceneManager::useBuild("race", error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            const double cpu = frame_cost::runFrames(engine, kFrames, [&] {
                SceneManager::loadSceneNow("RaceLevel0");
                engine.frame(1.0 / 60.0); // the scene starts: models spawned, runners held
                if (GameManager::Instance) GameManager::Instance->StartGame();
            });
            if (!PlayerScript::instance || !GameManager::Instance || !GameManager::Instance->gameStarted) {
                state.SkipWithError("the race did not start");
                return;
            }
            perFrame.push_back(frame_cost::usPerFrameOverEmpty(cpu, emptyCpu, kFrames));
            int running = 0;
            for (const auto& rival : GameManager::Instance->enemies)
                if (rival && rival->object().activeInHierarchy()) ++running;
            state.counters["runner_z"] = PlayerScript::instance->transform().position().z;
            state.counters["rivals_running"] = running;
            Settings::close();
        }
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    frame_cost::reportPerFrame(state, perFrame);
}
BENCHMARK(RaceCourse)->Unit(benchmark::kMillisecond)->Iterations(5);
