// The race courses: each course of the race build headless and without drawing, with the runner and
// its five rivals running from the start press on. 2100 frames at 1/60 s (35 s of running): the
// runners' probes, moves and steering, the course pieces' triggers, the finish flag's standings, the
// interface and the physics of the whole course.
//
// RaceCourse/<course>: the four courses as they are.
// StaticContent/<copies>: the first course with 0, 1, 3 or 7 copies of its static content (the
// course's colliders and meshes, without its behaviours) placed beside it, out of every runner's reach,
// so that the course holds 1x, 2x, 4x or 8x the static content: what static content costs a frame.
//
// Counters: us_per_frame, the CPU time per frame of the course minus that of an empty engine, measured
// alternately, median over the iterations (us_per_frame_min the least); runner_z, rivals_running,
// colliders (the static colliders of the scene).
#include "FrameCost.h"
#include "Scripts/Enemy.h"
#include "Scripts/PlayerScript.h"
#include "Tovin_Characters/GameManager.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace engine;
using nlohmann::json;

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

// The course's root object ("Course") with only its static kinds of component kept, and without the
// models placed on it.
json staticContentOf(const std::string& course) {
    const json doc = SceneLoader::parseFile(SceneManager::scenesDir() / (course + ".json"));
    static const std::set<std::string> kept = {"BoxCollider", "SphereCollider", "CapsuleCollider",
                                               "MeshCollider", "MeshRenderer"};
    json tree;
    for (const json& root : doc["objects"])
        if (root.value("name", "") == "Course") tree = root;
    auto strip = [&](auto& self, json& o) -> void {
        json components = json::array();
        for (const json& c : o.value("components", json::array()))
            if (kept.count(c["type"].get<std::string>())) components.push_back(c);
        o["components"] = components;
        if (auto children = o.find("children"); children != o.end()) {
            json still = json::array();
            for (json& child : *children)
                if (!child.contains("template")) { // placed models are not static
                    self(self, child);
                    still.push_back(child);
                }
            *children = still;
        }
    };
    if (!tree.is_null()) strip(strip, tree);
    return tree;
}

// One measured race: the course loaded, `copies` copies of its static content placed 60 units apart
// beside it, the start pressed, kFrames frames run.
void race(benchmark::State& state, const std::string& course, int copies) {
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
                SceneManager::loadSceneNow(course);
                if (copies > 0) {
                    const auto content = Template::fromJson(staticContentOf(course), course + ".json");
                    for (int k = 1; k <= copies; ++k)
                        content->instantiate(glm::vec3(60.0f * static_cast<float>(k), 0.0f, 0.0f),
                                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                }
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
            state.counters["colliders"] = static_cast<double>(PhysicsWorld::get().staticColliders().size());
            Settings::close();
        }
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    frame_cost::reportPerFrame(state, perFrame);
}

void RaceCourse(benchmark::State& state, const char* course) {
    race(state, course, 0);
}

void StaticContent(benchmark::State& state) {
    race(state, "RaceLevel0", static_cast<int>(state.range(0)) - 1);
}

} // namespace

BENCHMARK_CAPTURE(RaceCourse, RaceLevel0, "RaceLevel0")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(RaceCourse, RaceLevel1, "RaceLevel1")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(RaceCourse, RaceLevel2, "RaceLevel2")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(RaceCourse, RaceLevel3, "RaceLevel3")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(StaticContent)
    ->ArgName("x")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
