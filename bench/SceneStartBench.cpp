// Every scene of the game run as the program runs it, from start to the exit of its first frame: the
// program's own process (start-up, the scene's load, one frame, teardown), headless, or in a window
// (`xvfb-run -a` without a display; skipped without one). SceneStart/<scene> and SceneStartWindow/<scene>.
// Counters: ms, the median wall time of a run over the iterations; peak_mb, the largest resident size a
// run reached.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kScenes[] = {
    "QV_SplashScene", "QV_GameMenu",   "QV_SelectPlayers",     "QV_SelectBirds", "QV_MissionSelectionData",
    "QV_PlayGame",    "Tovin_Parkour", "Zerido Vororid Scene", "RaceMenu",       "RaceLevel0",
    "RaceLevel1",     "RaceLevel2",    "RaceLevel3",           "SensingParkour", "IKParkour"};

// One run of the program; false when it could not run or failed. `peakKb` is its largest resident size.
bool run(const std::vector<std::string>& args, double& seconds, long& peakKb) {
    std::vector<char*> argv;
    std::string binary = PARKOUR_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peakKb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void sceneStart(benchmark::State& state, const std::string& scene, bool window) {
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run -a");
        return;
    }
    std::string pattern = (fs::temp_directory_path() / "parkour-start-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::vector<std::string> args = {"--scene", scene, "--frames", "1", "--data-dir", pattern};
    if (scene.rfind("RaceLevel", 0) == 0 || scene == "RaceMenu")
        args.insert(args.begin(), {"--build", "race"});
    if (!window) args.insert(args.begin(), "--headless");
    std::vector<double> times;
    long peak = 0;
    for (auto _ : state) {
        double seconds = 0;
        long kb = 0;
        if (!run(args, seconds, kb)) {
            state.SkipWithError(("the run of " + scene + " failed").c_str());
            break;
        }
        times.push_back(seconds);
        peak = std::max(peak, kb);
    }
    fs::remove_all(pattern);
    std::sort(times.begin(), times.end());
    if (!times.empty()) state.counters["ms"] = times[times.size() / 2] * 1e3;
    state.counters["peak_mb"] = static_cast<double>(peak) / 1024.0;
}

const bool registered = [] {
    for (const char* scene : kScenes) {
        benchmark::RegisterBenchmark((std::string("SceneStart/") + scene).c_str(),
                                     [scene](benchmark::State& s) { sceneStart(s, scene, false); })
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("SceneStartWindow/") + scene).c_str(),
                                     [scene](benchmark::State& s) { sceneStart(s, scene, true); })
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

} // namespace
