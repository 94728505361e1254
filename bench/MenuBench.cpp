#include "QV_AllData/StoredKeys.h"
#include "engine/ads/AdNetwork.h"
#include "engine/app/Engine.h"
#include "engine/app/RunOptions.h"
#include "engine/app/WindowPresentation.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/platform/GL.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace engine;

namespace {

// The main menu after 12 seconds, as a headless run of the program builds it: for a first-time player
// (a fresh store) the daily reward dialogue over the dimmed menu and its 3D showcase; for a returning
// player who claimed today's reward, the menu alone.
struct MainMenu {
    static EngineOptions options(const std::filesystem::path& dir, glm::ivec2 screen) {
        EngineOptions o;
        o.dataDir = dir;
        o.assetsDir = PARKOUR_ASSETS_DIR;
        o.screenWidth = screen.x;
        o.screenHeight = screen.y;
        o.seed = 0;
        o.serviceDelaysInRunTime = true;
        o.logEchoLevel = LogLevel::Error;
        return o;
    }
    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("parkour_menu_bench_" + std::to_string(getpid()));
    std::unique_ptr<Engine> engine;

    MainMenu(glm::ivec2 screen, bool returningPlayer) {
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine = std::make_unique<Engine>(options(dataDir, screen));
        Settings::openDefault();
        Device::setClockOverride(std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} +
                                 std::chrono::hours(12));
        if (returningPlayer) {
            Settings::setInt(StoredKeys::oneTime, 1);
            Settings::setInt(StoredKeys::LastReward, 1);
            Settings::setString(StoredKeys::LastRewardTime, "2024-03-05T11:00:00.0000000+00:00");
        }
        ads::AdNetwork::configure(dataDir);
        SceneManager::loadSceneNow("QV_GameMenu");
        for (int frame = 0; frame < 12 * 60; ++frame)
            engine->frame(1.0 / 60.0);
    }
    ~MainMenu() {
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }
};

// CPU seconds this process spent so far, on all its threads (the GL driver's among them).
double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

} // namespace

// One frame of the main menu drawn as the window draws it (3D showcase, then the interface), offscreen,
// waiting for the GPU to finish. Arguments: width, height, quality level, returning player (0 or 1).
static void BM_DrawMainMenuFrame(benchmark::State& state) {
    const glm::ivec2 size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    MainMenu menu(size, state.range(3) != 0);
    Device::setQualityLevel(static_cast<int>(state.range(2)));
    WindowPresentation presentation;
    RunOptions options;
    options.headless = true;
    options.width = size.x;
    options.height = size.y;
    std::string error;
    if (!presentation.open(options, error) || !presentation.drawFrame(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    gl::Finish();
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        presentation.drawFrame(error);
        gl::Finish();
    }
    // The driver draws on several threads: their work per frame, in milliseconds.
    state.counters["allThreadsMs"] = (processCpuSeconds() - cpuBefore) * 1e3 /
                                     static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    presentation.close();
    Device::setQualityLevel(4);
}
BENCHMARK(BM_DrawMainMenuFrame)
    ->Args({1280, 720, 4, 0})
    ->Args({1280, 720, 4, 1})
    ->Args({1280, 720, 1, 0})
    ->Args({720, 1280, 4, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
