// Whole runs of the real program in a window at 1280 x 720 on the software renderer (Mesa's llvmpipe;
// on this machine under Xvfb: `xvfb-run -a parkour_bench --benchmark_filter=SoftwareFrame`), as a
// player first sees each scene: the menu (with the daily reward over it for a new player), and the play
// scenes being played (the race and the missions started, the open world's character walking, the
// runner levels' first level run from the mode selection). Each run is made twice, 90 and 390 frames long,
// and the difference taken, so that start-up, loading and the first frames' shader builds fall out: what one
// frame costs once the scene shows.
//
// Counters: cpu_ms_per_frame, the process's CPU time per frame over all its threads (the driver draws on
// several); main_ms_per_frame, that of the main thread alone; fps, the frames shown a second of the
// wall clock (the window shows at most 60). With Mesa's counters dumped
// (GALLIUM_HUD=ps-invocations GALLIUM_HUD_PERIOD=0 GALLIUM_HUD_DUMP_DIR=DIR), also overdraw: the
// fragments shaded per pixel of the frame (the counters' own drawing then adds to the CPU time).
// Without a display the cases are skipped.
#include "FrameCost.h"
#include "engine/app/Runner.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr int kShortRun = 90, kLongRun = 390;
constexpr double kPixels = 1280.0 * 720.0;

double threadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The median of the last values Mesa dumped for the fragments shaded a frame, or -1 without them.
double fragmentsPerFrame() {
    const char* dir = std::getenv("GALLIUM_HUD_DUMP_DIR");
    if (!dir) return -1.0;
    std::ifstream in(fs::path(dir) / "ps_invocations");
    std::vector<double> values;
    for (double v; in >> v;)
        values.push_back(v);
    if (values.empty()) return -1.0;
    const size_t keep = std::min<size_t>(values.size(), 120);
    return median(std::vector<double>(values.end() - static_cast<std::ptrdiff_t>(keep), values.end()));
}

struct Cost {
    double all = 0.0, main = 0.0, wall = 0.0;
};

// CPU seconds of one run of the program in a window.
bool runFor(const std::vector<std::string>& scene, int frames, const fs::path& dir, Cost& cost,
            std::string& error) {
    std::vector<std::string> args = scene;
    if (fs::exists(dir / "script.json"))
        args.insert(args.end(), {"--script", (dir / "script.json").string()});
    args.insert(args.end(), {"--frames", std::to_string(frames), "--size", "1280x720", "--data-dir",
                             dir.string(), "--seed", "1"});
    std::ostringstream out, err;
    const double all = frame_cost::cpuSeconds(), main = threadCpu();
    const auto wall = std::chrono::steady_clock::now();
    const int status = Runner::run(args, out, err);
    cost.all = frame_cost::cpuSeconds() - all;
    cost.main = threadCpu() - main;
    cost.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    if (status != 0) error = err.str();
    return status == 0;
}

// A scene, the input steps that play it (empty: none), and the frames shown before the counted ones
// (for a scene reached through another, its loading).
struct Scene {
    std::vector<std::string> args;
    const char* script;
    int lead = 0;
};

void softwareFrame(benchmark::State& state, Scene scene) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run -a");
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<double> all, main, fps;
    double fragments = -1.0;
    for (auto _ : state) {
        std::string pattern = (fs::temp_directory_path() / "parkour-software-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        const fs::path dir = pattern;
        Cost shortRun, longRun;
        std::string error;
        // Both runs start from a fresh store, so that they show the same.
        auto fresh = [&] {
            fs::remove_all(dir);
            fs::create_directories(dir);
            if (*scene.script) std::ofstream(dir / "script.json") << scene.script;
            return true;
        };
        const bool ran = fresh() && runFor(scene.args, scene.lead + kShortRun, dir, shortRun, error) &&
                         fresh() && runFor(scene.args, scene.lead + kLongRun, dir, longRun, error);
        fragments = fragmentsPerFrame();
        std::error_code ec;
        fs::remove_all(dir, ec);
        if (!ran) {
            state.SkipWithError(error.c_str());
            return;
        }
        all.push_back((longRun.all - shortRun.all) / (kLongRun - kShortRun) * 1e3);
        main.push_back((longRun.main - shortRun.main) / (kLongRun - kShortRun) * 1e3);
        fps.push_back((kLongRun - kShortRun) / std::max(longRun.wall - shortRun.wall, 1e-6));
    }
    state.counters["cpu_ms_per_frame"] = median(all);
    state.counters["main_ms_per_frame"] = median(main);
    state.counters["fps"] = median(fps);
    if (fragments >= 0.0) state.counters["overdraw"] = fragments / kPixels;
}

} // namespace

constexpr const char* kPressStart = R"({"steps": [{"at": 1.0, "press": "Canvas/StartScreen/StartButton"}]})";
constexpr const char* kWalk = R"({"steps": [{"at": 1.0, "hold": "Up"}]})";

BENCHMARK_CAPTURE(softwareFrame, Menu, Scene{{"--scene", "QV_GameMenu"}, ""})
    ->Name("SoftwareFrame/Menu")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(softwareFrame, Race, Scene{{"--build", "race", "--scene", "RaceLevel0"}, kPressStart})
    ->Name("SoftwareFrame/Race")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(softwareFrame, Missions, Scene{{"--scene", "QV_PlayGame"}, kPressStart})
    ->Name("SoftwareFrame/Missions")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(softwareFrame, OpenWorld, Scene{{"--scene", "Tovin_Parkour"}, kWalk})
    ->Name("SoftwareFrame/OpenWorld")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// The runner levels as a player reaches them (mode 3, level 1), swiping over the hurdles and under the
// low bar; their loading falls in the frames before the counted ones.
constexpr const char* kRunnerLevel = R"({"steps": [
    {"at": 1.0, "press": "Canvas/ModeSelection/Mode3"},
    {"at": 1.5, "press": "Canvas/LevelSelectionRunner/Levels/1"},
    {"at": 9.0, "touch": [640, 500], "to": [640, 300], "seconds": 0.15},
    {"at": 11.9, "touch": [640, 300], "to": [640, 500], "seconds": 0.15},
    {"at": 14.0, "touch": [640, 500], "to": [640, 300], "seconds": 0.15}]})";
BENCHMARK_CAPTURE(softwareFrame, RunnerLevels,
                  Scene{{"--scene", "QV_MissionSelectionData"}, kRunnerLevel, 150})
    ->Name("SoftwareFrame/RunnerLevels")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
