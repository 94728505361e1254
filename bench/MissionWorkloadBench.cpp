// The mission workload: the physics and logic of one race mission, headless and without drawing, as a
// scene built in code on the engine's own physics. 3600 frames at 1/60 s (3000 physics steps):
//   - a course of 200 static boxes on the layer "course" (100 floor pieces, 80 side walls, 20 low
//     obstacles), 60 checkpoint triggers, 8 runners (dynamic capsules, rotation frozen, never asleep,
//     colliding with the course only);
//   - every physics step each runner moves 6 x 0.02 along +Z by its transform and casts 5 rays at the
//     course; every frame it casts one more forward and, grounded with something within 2 ahead and
//     25 steps since its last jump, jumps with an impulse (0, 5, 0);
//   - every frame the runners are ranked by their distance to the finish and the player's place is
//     written into a label.
// Counters: checkpoint_entries (440 expected), ray_casts (148,800), ray_hits, jumps, and us_per_frame:
// the CPU time per frame of the workload minus that of an empty scene, measured alternately, median
// over the iterations (us_per_frame_min the least).
#include "FrameCost.h"
#include "engine/app/Engine.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kFrames = 3600;
// Also sizes the per-runner arrays, so runner indices must stay below it.
constexpr int kRunners = 8;
constexpr int kPlayer = 3;
constexpr int kCourseLayer = 8, kRunnerLayer = 9, kCheckpointLayer = 10;
// The far end of the floor. At 6 units a second for 60 seconds a runner covers 360, so the finish
// stays ahead of the whole field and distance to it works as a ranking.
const glm::vec3 kFinish(0.0f, 0.0f, 400.0f);

// Tallies of one run, shared by pointer with the runners and checkpoints, so they must outlive the
// frames that are run.
struct Totals {
    long checkpointEntries = 0;
    long jumps = 0;
    std::array<int, kRunners> entriesPerRunner{};
};

class WorkloadRunner : public Behaviour {
public:
    int index = 0;
    Totals* totals = nullptr;
    Rigidbody* body = nullptr;
    bool grounded = false;
    // Starts far above the 25-step limit, so the first jump is not held back.
    int stepsSinceJump = 1000;

    void start() override { body = getComponent<Rigidbody>(); }
    // Moves first, then probes from the new place. Only the downward ray's result is kept; the
    // other four are cast for their cost. With the one ray in update this makes 8 x 5 x 3000 + 8 x
    // 3600 = 148,800 casts.
    void fixedUpdate() override {
        ++stepsSinceJump;
        transform().translate({0.0f, 0.0f, 6.0f * 0.02f}, true);
        // The feet: the capsule is 1.8 high, so they lie 0.9 below its centre. This holds only
        // while the body stays upright.
        const glm::vec3 f = transform().position() - glm::vec3(0.0f, 0.9f, 0.0f);
        // One bit for the course layer, so the probes pass over the runners' own capsules and the
        // checkpoint triggers.
        const LayerMask course(1u << kCourseLayer);
        const glm::vec3 forward(0, 0, 1), right(1, 0, 0), down(0, -1, 0);
        Physics::raycast(f + glm::vec3(0, 0.5f, 0), forward, 1.5f, course);
        Physics::raycast(f + glm::vec3(0, 1.6f, 0), forward, 1.5f, course);
        // The ray starts 0.1 above the feet and is 0.35 long, so a runner counts as grounded up to
        // 0.25 above a surface.
        grounded = Physics::raycast(f + glm::vec3(0, 0.1f, 0), down, 0.35f, course);
        Physics::raycast(f + glm::vec3(0, 0.9f, 0), right, 1.0f, course);
        Physics::raycast(f + glm::vec3(0, 0.9f, 0), -right, 1.0f, course);
    }
    void update() override {
        const glm::vec3 f = transform().position() - glm::vec3(0.0f, 0.9f, 0.0f);
        const bool ahead =
            Physics::raycast(f + glm::vec3(0, 0.1f, 0), {0, 0, 1}, 2.0f, LayerMask(1u << kCourseLayer));
        // grounded is refreshed only in physics steps, and there are fewer steps than frames, so
        // it can still be true just after a jump. The 25 steps (0.5 s) keep a second impulse from
        // following at once.
        if (ahead && grounded && stepsSinceJump >= 25) {
            body->addForce({0.0f, 5.0f, 0.0f}, ForceMode::Impulse);
            ++totals->jumps;
            stepsSinceJump = 0;
        }
    }
};

class WorkloadCheckpoint : public Behaviour {
public:
    Totals* totals = nullptr;
    // Counts entries, not time spent inside. Runners start at z = 1 to 4.5 and end near 361 to
    // 364.5, which takes each through the 55 checkpoints up to z = 359 but not to the next at
    // 365.5: 8 x 55 = 440.
    void onTriggerEnter(Collider& other) override {
        if (auto* r = other.getComponent<WorkloadRunner>()) {
            ++totals->entriesPerRunner[static_cast<size_t>(r->index)];
            ++totals->checkpointEntries;
        }
    }
};

// Ranks the runners anew in each frame. The label must be set before the first update, and runners
// may hold at most kRunners entries, the size of the distance array.
class WorkloadStandings : public Behaviour {
public:
    std::vector<WorkloadRunner*> runners;
    Text* label = nullptr;
    // Runner indices, nearest to the finish first. It is kept between frames to reuse its storage,
    // and the benchmark prints it after the run.
    std::vector<int> order;
    void update() override {
        std::array<float, kRunners> distance{};
        for (size_t i = 0; i < runners.size(); ++i)
            distance[i] = glm::length(runners[i]->transform().position() - kFinish);
        order.resize(runners.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        // Stable, so runners at equal distances stay in index order and the result is repeatable.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return distance[static_cast<size_t>(a)] < distance[static_cast<size_t>(b)];
        });
        // The place counts from 1: with order 7, 6, 5, 4, 3 the player, index 3, is at position 4
        // and so fifth.
        const auto at = std::find(order.begin(), order.end(), kPlayer) - order.begin() + 1;
        static const char* const suffix[] = {"th", "st", "nd", "rd"};
        // Places 1 to 3 pick their own suffix and the rest take "th". That is enough for eight
        // runners, as 21st and the like cannot occur.
        label->text = std::to_string(at) + (at >= 1 && at <= 3 ? suffix[at] : suffix[0]);
    }
};

void box(const char* name, const glm::vec3& centre, const glm::vec3& size, int layer, bool trigger,
         Totals* totals) {
    Object* o = Object::create(name);
    o->setLayer(layer);
    o->transform().setLocalPosition(centre);
    auto* c = o->addComponent<BoxCollider>();
    c->setSize(size);
    if (trigger) {
        c->setIsTrigger(true);
        o->addComponent<WorkloadCheckpoint>()->totals = totals;
    }
}

// The workload's scene in the current engine.
WorkloadStandings* buildWorkload(Totals& totals) {
    LayerTable& layers = LayerTable::current();
    layers.setName(kCourseLayer, "course");
    layers.setName(kRunnerLayer, "runner");
    layers.setName(kCheckpointLayer, "checkpoint");
    for (int l : {kCourseLayer, kRunnerLayer, kCheckpointLayer, 0})
        for (int m = 0; m < 32; ++m)
            layers.setCollides(l, m, false);
    layers.setCollides(kRunnerLayer, kCourseLayer, true);
    layers.setCollides(kRunnerLayer, kCheckpointLayer, true);
    Physics::setGravity({0.0f, -9.8f, 0.0f});

    for (int i = 0; i < 100; ++i)
        box("Floor", {0.0f, -0.5f, 2.0f + 4.0f * i}, {10.0f, 1.0f, 4.0f}, kCourseLayer, false, nullptr);
    for (int i = 0; i < 40; ++i)
        for (float side : {-1.0f, 1.0f})
            box("Wall", {5.25f * side, 1.0f, 5.0f + 10.0f * i}, {0.5f, 2.0f, 10.0f}, kCourseLayer, false,
                nullptr);
    for (int i = 0; i < 20; ++i)
        box("Obstacle", {0.0f, 0.3f, 20.0f + 18.0f * i}, {10.0f, 0.6f, 0.5f}, kCourseLayer, false, nullptr);
    for (int i = 0; i < 60; ++i)
        box("Checkpoint", {0.0f, 1.5f, 8.0f + 6.5f * i}, {10.0f, 3.0f, 0.5f}, kCheckpointLayer, true,
            &totals);

    std::vector<WorkloadRunner*> runners;
    for (int k = 0; k < kRunners; ++k) {
        Object* o = Object::create(k == kPlayer ? "Player" : "Rival");
        o->setLayer(kRunnerLayer);
        o->transform().setLocalPosition({-4.2f + 1.2f * k, 0.9f, 1.0f + 0.5f * k});
        auto* rb = o->addComponent<Rigidbody>();
        rb->setConstraints(RigidbodyConstraints::FreezeRotation);
        rb->setSleepThreshold(0.0f);
        auto* capsule = o->addComponent<CapsuleCollider>();
        capsule->setRadius(0.4f);
        capsule->setHeight(1.8f);
        auto* r = o->addComponent<WorkloadRunner>();
        r->index = k;
        r->totals = &totals;
        runners.push_back(r);
    }
    Object* standings = Object::create("Standings");
    auto* s = standings->addComponent<WorkloadStandings>();
    s->runners = runners;
    s->label = Object::create("Place")->addComponent<Text>();
    return s;
}

EngineOptions quiet() {
    EngineOptions o;
    o.logEchoLevel = LogLevel::Error;
    return o;
}

} // namespace

static void MissionWorkload(benchmark::State& state) {
    std::vector<double> perFrame;
    bool printed = false;
    for (auto _ : state) {
        {
            // The empty run comes right before the workload's in the same iteration, so slow
            // changes in the machine's speed affect both alike and largely cancel out.
            Engine empty(quiet());
            const double emptyCpu = frame_cost::runFrames(empty, kFrames, [] {});
            Engine engine(quiet());
            Totals totals;
            WorkloadStandings* standings = nullptr;
            const double cpu =
                frame_cost::runFrames(engine, kFrames, [&] { standings = buildWorkload(totals); });
            // For example, 0.90 s against 0.18 s over 3600 frames gives 200 microseconds per
            // frame.
            perFrame.push_back(frame_cost::usPerFrameOverEmpty(cpu, emptyCpu, kFrames));
            const auto& stats = engine.physics().stats();
            // These counters are overwritten in each iteration, so the report shows those of the
            // last one, while perFrame collects a value from all of them.
            state.counters["checkpoint_entries"] = static_cast<double>(totals.checkpointEntries);
            state.counters["ray_casts"] = static_cast<double>(stats.rayCasts);
            state.counters["ray_hits"] = static_cast<double>(stats.rayHits);
            state.counters["jumps"] = static_cast<double>(totals.jumps);
            // The summary is printed for the first iteration only. It must be built here, while
            // the engine that holds the runners and the label still exists.
            if (!printed) {
                printed = true;
                std::string line;
                char item[32];
                for (int r : standings->order) {
                    const float z = standings->runners[static_cast<size_t>(r)]->transform().position().z;
                    std::snprintf(item, sizeof item, "%s%c%d(z=%.0f)", line.empty() ? "" : " ",
                                  r == kPlayer ? 'P' : 'R', r, static_cast<double>(z));
                    line += item;
                }
                std::fprintf(
                    stderr,
                    "mission workload: frames %d, physics steps %llu, checkpoint entries %ld, jumps %ld, "
                    "ray casts %llu, ray hits %llu, label \"%s\", standings %s\n",
                    kFrames, static_cast<unsigned long long>(stats.steps), totals.checkpointEntries,
                    totals.jumps, static_cast<unsigned long long>(stats.rayCasts),
                    static_cast<unsigned long long>(stats.rayHits), standings->label->text.c_str(),
                    line.c_str());
            }
        }
    }
    frame_cost::reportPerFrame(state, perFrame);
}
// The reported time includes building the engines and scene, so us_per_frame is the figure to
// compare. Nine iterations, an odd number, give the median a true middle value.
BENCHMARK(MissionWorkload)->Unit(benchmark::kMillisecond)->Iterations(9);

static void EmptyScene(benchmark::State& state) {
    std::vector<double> perFrame;
    for (auto _ : state) {
        Engine engine(quiet());
        // The absolute cost of an empty frame, with nothing subtracted: the baseline that
        // MissionWorkload takes off.
        perFrame.push_back(frame_cost::runFrames(engine, kFrames, [] {}) / kFrames * 1e6);
    }
    state.counters["us_per_frame"] = frame_cost::median(perFrame);
}
BENCHMARK(EmptyScene)->Unit(benchmark::kMillisecond)->Iterations(9);

// One ray along the course, as the runners' probes cast them, against the 200 boxes.
static void RayCastAgainstCourse(benchmark::State& state) {
    Engine engine(quiet());
    Totals totals;
    buildWorkload(totals);
    // A few untimed frames let the scene start and the physics take in the boxes before rays are
    // measured.
    for (int i = 0; i < 10; ++i)
        engine.frame(1.0 / 60.0);
    const LayerMask course(1u << kCourseLayer);
    float z = 0.0f;
    for (auto _ : state) {
        // Moves the ray along by 0.37 each time and wraps near 390, so it meets different boxes
        // and never leaves the 400-long floor.
        z = z >= 390.0f ? 0.0f : z + 0.37f;
        benchmark::DoNotOptimize(Physics::raycast({0.0f, 0.1f, z}, {0, -1, 0}, 0.35f, course));
    }
}
BENCHMARK(RayCastAgainstCourse)->Unit(benchmark::kNanosecond);

// One physics step with 1,000 dynamic boxes resting on a floor in a 10 x 10 x 10 stack of columns.
static void PhysicsStepThousandBodies(benchmark::State& state) {
    Engine engine(quiet());
    Object* floor = Object::create("Floor");
    floor->transform().setLocalPosition({0.0f, -0.5f, 0.0f});
    floor->addComponent<BoxCollider>()->setSize({100.0f, 1.0f, 100.0f});
    for (int i = 0; i < 1000; ++i) {
        Object* o = Object::create("Crate");
        o->transform().setLocalPosition(
            {(i % 10) * 1.5f - 7.0f, 0.5f + (i / 100) * 1.05f, ((i / 10) % 10) * 1.5f - 7.0f});
        o->addComponent<BoxCollider>();
        o->addComponent<Rigidbody>()->setSleepThreshold(0.0f);
    }
    PhysicsWorld& physics = engine.physics();
    for (int i = 0; i < 10; ++i)
        physics.step(0.02f);
    for (auto _ : state)
        physics.step(0.02f);
}
BENCHMARK(PhysicsStepThousandBodies)->Unit(benchmark::kMicrosecond);
