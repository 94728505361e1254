#include "engine/core/Log.h"
#include "engine/geometry/MeshFactory.h"
#include "engine/platform/GL.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

using namespace engine;

namespace {

// A course of 500 boxes with runners, birds and cars, a particle burst, a trail and a menu overlay,
// drawn offscreen at 1280 x 720.
struct RenderScene {
    // Members are built in the order of declaration and destroyed in reverse. The window must stay
    // first: the renderer and the textures need the graphics context for their whole life.
    Window window{Window::Options{"render bench", 1280, 720, true, false}};
    Renderer renderer;
    std::vector<glm::mat4> boxes;
    std::vector<Material> materials;
    Model runner = MeshFactory::runner();
    Model bird = MeshFactory::bird();
    Model vehicle = MeshFactory::vehicle();
    Texture coin = Texture::icon(Texture::Icon::Coin, 64);
    Texture panel = Texture::roundedRect(64, 64, 16);
    std::vector<Renderer::Billboard> particles;
    std::vector<Renderer::LinePoint> trail;
    int frame = 0;

    // Fills the lists that draw() reads. Boxes and materials are parallel: entry i of one belongs
    // to entry i of the other, so both must grow together.
    RenderScene() {
        for (int i = 0; i < 500; ++i) {
            // Ten boxes make a row, and rows are 3 apart. Box 13 has lane -1.5 and so x -3.3, z 3,
            // and height 0.5 + (91 % 5) * 0.4 = 0.9.
            float lane = static_cast<float>(i % 10) - 4.5f;
            float z = static_cast<float>(i / 10) * 3.0f;
            float h = 0.5f + static_cast<float>((i * 7) % 5) * 0.4f;
            // The box is scaled first and then moved; its centre at half its height keeps the
            // bottoms of tall and low boxes level.
            boxes.push_back(
                glm::scale(glm::translate(glm::mat4(1), {lane * 2.2f, h * 0.5f, z}), {1.6f, h, 1.6f}));
            Material m;
            m.colour = {0.3f + 0.07f * static_cast<float>(i % 10), 0.5f,
                        0.9f - 0.05f * static_cast<float>(i % 13), 1};
            materials.push_back(m);
        }
        // The index is used as an angle in radians, which scatters the particles over a circle of
        // radius 2 around z 8. It needs no random numbers, so every run draws the same picture.
        for (int i = 0; i < 200; ++i)
            particles.push_back(
                {{std::sin(static_cast<float>(i)) * 2.0f, 1.0f + static_cast<float>(i % 20) * 0.1f,
                  8.0f + std::cos(static_cast<float>(i)) * 2.0f},
                 {1, 0.8f, 0.2f, 0.7f},
                 0.25f});
        // The trail weaves forward from z 4 to 12.7 while its alpha falls from 1 to 1/30.
        for (int i = 0; i < 30; ++i)
            trail.push_back(
                {{std::sin(static_cast<float>(i) * 0.3f), 1.0f, 4.0f + static_cast<float>(i) * 0.3f},
                 {1, 1, 1, 1.0f - static_cast<float>(i) / 30.0f},
                 0.2f});
    }

    void draw() {
        Renderer& r = renderer;
        r.beginFrame(window.drawableSize(), {0.55f, 0.75f, 0.95f, 1});
        CameraView camera;
        // The camera glides from z -8 to -5.05 in 60 frames and then jumps back, so long runs keep
        // looking at the same part of the course.
        camera.position = {0, 6, -8 + static_cast<float>(frame % 60) * 0.05f};
        camera.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
        r.setCamera(camera);
        Renderer::Lights lights;
        for (int i = 0; i < 4; ++i)
            lights.points.push_back({{static_cast<float>(i) * 4.0f - 6.0f, 2, 10}, {1, 0.6f, 0.3f}, 6, 1});
        r.setLights(lights);
        Material ground;
        ground.colour = {0.4f, 0.6f, 0.35f, 1};
        r.drawPrimitive(Primitive::Plane, glm::scale(glm::translate(glm::mat4(1), {0, 0, 70}), {3, 1, 16}),
                        ground);
        for (size_t i = 0; i < boxes.size(); ++i)
            r.drawPrimitive(Primitive::Box, boxes[i], materials[i]);
        for (int i = 0; i < 3; ++i)
            r.drawModel(runner, glm::translate(glm::mat4(1), {static_cast<float>(i) * 2.0f - 2.0f, 0, 5}));
        for (int i = 0; i < 2; ++i) {
            r.drawModel(bird, glm::translate(glm::mat4(1), {static_cast<float>(i) * 3.0f - 1.5f, 3, 9}));
            r.drawModel(vehicle, glm::translate(glm::mat4(1), {static_cast<float>(i) * 6.0f - 3.0f, 0, 14}));
        }
        r.drawBillboards(particles, nullptr, Renderer::Blend::Additive);
        r.drawLine(trail);
        // The panels form a grid of five columns and four rows: panel 7 is in column 2, row 1, at
        // x 520, y 80.
        for (int i = 0; i < 20; ++i)
            r.drawImageSliced({20.0f + static_cast<float>(i % 5) * 250.0f,
                               20.0f + static_cast<float>(i / 5) * 60.0f, 220, 48},
                              &panel, 16, {0, 0, 0, 0.4f});
        for (int i = 0; i < 5; ++i)
            r.drawImage({30.0f + static_cast<float>(i) * 250.0f, 24, 40, 40}, &coin);
        TextStyle style;
        style.size = 28;
        style.hAlign = HAlign::Centre;
        style.vAlign = VAlign::Middle;
        r.drawText("Coins: 1250", {0, 600, 1280, 60}, style);
        r.drawImageFilled({1180, 620, 80, 80}, nullptr, {1, 1, 1, 0.8f}, Renderer::Fill::Radial360,
                          static_cast<float>(frame % 100) / 100.0f);
        r.endFrame();
        window.swap();
        // Without this wait the loop would time the submission of commands and leave out GPU work
        // still under way.
        gl::Finish();
        ++frame;
    }
};

// Builds the scene on the first call and returns the same one afterwards, so its set-up stays
// outside the timed loops. Log echo is switched off before the window and renderer are made, which
// keeps their messages out of the results.
RenderScene& scene() {
    static auto s = [] {
        Log::setEcho(false);
        return std::make_unique<RenderScene>();
    }();
    return *s;
}

} // namespace

// One whole frame; the argument is the quality index (1 low, 3 medium, 4 high).
static void BM_RenderFrame500Objects(benchmark::State& state) {
    RenderScene& s = scene();
    s.renderer.setQuality(static_cast<int>(state.range(0)));
    for (auto _ : state)
        s.draw();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = s.renderer.stats().drawCalls;
}
BENCHMARK(BM_RenderFrame500Objects)->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
