#include "engine/app/Engine.h"
#include "engine/core/Settings.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace fs = std::filesystem;
using engine::Settings;

namespace {

// A store in a fresh temporary folder for the length of one benchmark.
struct TempStore {
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "parkour-settings-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        Settings::open(dir / "settings.db");
    }
    ~TempStore() {
        Settings::close();
        fs::remove_all(dir);
    }
    engine::Engine engine;
    fs::path dir;
};

// One durable write (a commit with WAL and synchronous=FULL).
void BM_SettingsWrite(benchmark::State& state) {
    TempStore store;
    int n = 0;
    for (auto _ : state)
        Settings::setInt("coins", ++n);
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMicrosecond);

// One read among a few hundred keys.
void BM_SettingsRead(benchmark::State& state) {
    TempStore store;
    for (int i = 0; i < 300; ++i)
        Settings::setInt("UnlockedPlayer" + std::to_string(i), i);
    for (auto _ : state)
        benchmark::DoNotOptimize(Settings::getInt("UnlockedPlayer150"));
}
BENCHMARK(BM_SettingsRead)->Unit(benchmark::kMicrosecond);

} // namespace
