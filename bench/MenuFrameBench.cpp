#include "QV_AllData/StoredKeys.h"
#include "engine/app/Engine.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using namespace engine;

namespace {

// A headless engine over the game's real scenes and a store in a fresh temporary folder.
struct HeadlessGame {
    static EngineOptions options(const fs::path& dir) {
        EngineOptions o;
        o.dataDir = dir;
        o.assetsDir = PARKOUR_ASSETS_DIR;
        o.serviceDelaysInRunTime = true;
        o.logEchoLevel = LogLevel::Error;
        return o;
    }
    static fs::path makeDir() {
        std::string pattern = (fs::temp_directory_path() / "parkour-menu-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }
    ~HeadlessGame() {
        Device::setClockOverride(std::nullopt);
        Settings::close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir = makeDir();
    Engine engine{options(dir)};
};

} // namespace

// One headless frame of the main menu as a returning player sees it (no panel open, nothing pressed):
// the whole frame, the menu's own counters and labels included.
static void BM_MainMenuFrame(benchmark::State& state) {
    HeadlessGame game;
    Device::setClockOverride(std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours(12));
    Settings::setInt(StoredKeys::oneTime, 1);
    Settings::setInt(StoredKeys::LastReward, 1);
    Settings::setString(StoredKeys::LastRewardTime, "2024-03-05T11:00:00.0000000+00:00");
    SceneManager::loadSceneNow("QV_GameMenu");
    for (int i = 0; i < 120; ++i) // past the start and the menu's opening delays
        game.engine.frame(1.0 / 60.0);
    if (SceneManager::activeSceneName() != "QV_GameMenu" ||
        !Object::findPath("Canvas/Offers/RemoveAds/Count")) {
        state.SkipWithError("the main menu is not on screen");
        return;
    }
    for (auto _ : state)
        game.engine.frame(1.0 / 60.0);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);
