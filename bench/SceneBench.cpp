#include "engine/app/Engine.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"

#include <benchmark/benchmark.h>
#include <cmath>

using namespace engine;

namespace {

// A course as a scene: 500 boxes on a ground, 3 runners, 2 birds and 2 cars, the sun and four lamps, a
// looping particle system and a trail, seen by a main camera that moves forward.
void buildCourse() {
    Object* cam = Object::create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition({0, 6, -8});
    cam->transform().setEulerAngles({20, 0, 0});
    cam->addComponent<Camera>()->backgroundColor = Color(0.55f, 0.75f, 0.95f, 1.0f);
    Object* sun = Object::create("Sun");
    sun->transform().setEulerAngles({50, -30, 0});
    sun->addComponent<Light>();
    for (int i = 0; i < 4; ++i) {
        Object* lamp = Object::create("Lamp");
        lamp->transform().setPosition({static_cast<float>(i) * 4.0f - 6.0f, 2, 10});
        auto* l = lamp->addComponent<Light>();
        l->type = LightType::Point;
        l->range = 6;
        l->color = Color(1, 0.6f, 0.3f);
    }
    Object* ground = Object::create("Ground");
    ground->transform().setPosition({0, 0, 70});
    ground->transform().setLocalScale({3, 1, 16});
    auto* g = ground->addComponent<MeshRenderer>();
    g->shape = MeshShape::Plane;
    g->texture = "grid";
    g->textureScale = {6, 32};
    for (int i = 0; i < 500; ++i) {
        const float lane = static_cast<float>(i % 10) - 4.5f;
        const float h = 0.5f + static_cast<float>((i * 7) % 5) * 0.4f;
        Object* box = Object::create("Box");
        box->transform().setPosition({lane * 2.2f, h * 0.5f, static_cast<float>(i / 10) * 3.0f});
        box->transform().setLocalScale({1.6f, h, 1.6f});
        box->addComponent<MeshRenderer>()->color =
            Color(0.3f + 0.07f * static_cast<float>(i % 10), 0.5f, 0.9f - 0.05f * static_cast<float>(i % 13));
    }
    const struct {
        MeshShape shape;
        glm::vec3 position;
    } models[] = {{MeshShape::Runner, {-2, 0, 5}}, {MeshShape::Runner, {0, 0, 5}},
                  {MeshShape::Runner, {2, 0, 5}},  {MeshShape::Bird, {-1.5f, 3, 9}},
                  {MeshShape::Bird, {1.5f, 3, 9}}, {MeshShape::Vehicle, {-3, 0, 14}},
                  {MeshShape::Vehicle, {3, 0, 14}}};
    for (const auto& m : models) {
        Object* o = Object::create("Model");
        o->transform().setPosition(m.position);
        o->addComponent<MeshRenderer>()->shape = m.shape;
    }
    Object* sparks = Object::create("Sparks");
    sparks->transform().setPosition({0, 1, 8});
    auto* ps = sparks->addComponent<ParticleSystem>();
    ps->emissionRate = 100;
    ps->startLifetime = 2;
    ps->startSpeed = 2;
    ps->startSize = 0.25f;
    ps->maxParticles = 200;
    ps->additive = true;
    ps->randomSeed = 1;
    Object* runner = Object::create("Trail");
    runner->transform().setPosition({0, 1, 4});
    runner->addComponent<TrailRenderer>()->time = 0.5f;
}

} // namespace

// One whole frame of the scene (the frame's updates, SceneRenderer::draw and the GPU's work) at
// 1280 x 720; the argument is the quality level (1 low, 3 medium, 4 high).
static void BM_SceneFrame500MeshRenderers(benchmark::State& state) {
    EngineOptions quiet;
    quiet.logEchoLevel = LogLevel::Error;
    Engine engine(quiet);
    // Declared after the engine, so it is destroyed before it.
    OffscreenRenderer offscreen({1280, 720});
    buildCourse();
    // The level is set before the untimed frame, so whatever that frame prepares is made for the
    // quality being measured.
    Device::setQualityLevel(static_cast<int>(state.range(0)));
    Object* cam = Object::find("Main Camera");
    Object* trail = Object::find("Trail");
    engine.frame(1.0 / 60.0);
    offscreen.draw(); // the first frame makes the shadow map and the pictures
    int frame = 0;
    for (auto _ : state) {
        // The step runs from 0 to 2.95 and starts again every 60 frames: frame 61 gives 0.05.
        // Motion keeps the trail growing new points, while the camera stays near the start of the
        // course.
        const float step = static_cast<float>(frame++ % 60) * 0.05f;
        cam->transform().setPosition({0, 6, -8 + step});
        trail->transform().setPosition({std::sin(step * 3.0f), 1, 4 + step});
        // The update comes after the moves and before the drawing, so the picture shows this
        // iteration's positions.
        engine.frame(1.0 / 60.0);
        offscreen.draw();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = offscreen.renderer().stats().drawCalls;
}
BENCHMARK(BM_SceneFrame500MeshRenderers)
    ->Arg(1)
    ->Arg(3)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
