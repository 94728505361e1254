#include "engine/app/Engine.h"
#include "engine/app/RunOptions.h"
#include "engine/app/WindowPresentation.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/GL.h"
#include "engine/render/MeshRenderer.h"

#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace engine;

// Whole frames as the program draws them, offscreen at 1280 x 720: the demo scene (every kind of widget
// over a few 3D objects) with 500 more boxes on its ground. The argument is the quality level.
static void BM_DrawDemoSceneWith500Objects(benchmark::State& state) {
    EngineOptions quiet;
    quiet.logEchoLevel = LogLevel::Error;
    quiet.assetsDir = PARKOUR_ASSETS_DIR;
    Engine engine(quiet);
    SceneManager::loadSceneNow("Demo");
    for (int i = 0; i < 500; ++i) {
        Object* o = Object::create("Crate" + std::to_string(i));
        o->transform().setLocalPosition(
            {static_cast<float>(i % 25) - 12.0f, 0.3f, 6.0f + static_cast<float>(i / 25)});
        o->transform().setLocalScale(glm::vec3(0.6f));
        auto* m = o->addComponent<MeshRenderer>();
        m->color = Color(0.4f + 0.02f * static_cast<float>(i % 25), 0.5f, 0.8f, 1.0f);
    }
    engine.frame(1.0 / 60.0);
    Device::setQualityLevel(static_cast<int>(state.range(0)));

    WindowPresentation presentation;
    RunOptions options;
    options.headless = true;
    std::string error;
    if (!presentation.open(options, error) || !presentation.drawFrame(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        presentation.drawFrame(error);
        gl::Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    presentation.close();
}
BENCHMARK(BM_DrawDemoSceneWith500Objects)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
