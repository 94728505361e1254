#include "engine/app/Engine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {
class Idle : public Behaviour {};
class Ticking : public Behaviour {
public:
    float acc = 0;
    void update() override { acc += 1.0f; }
};
class Waiter : public Behaviour {
public:
    void ops(Ops& o) override { o("Noop", &Waiter::Noop); }
    void Noop() {}
    Sequence loop() {
        for (;;)
            co_await NextFrame{};
    }
    Sequence sleep() { co_await WaitForSeconds{1e6f}; }
};

// A quiet engine of its own for each benchmark.
EngineOptions quiet() {
    EngineOptions o;
    o.logEchoLevel = LogLevel::Error;
    return o;
}
} // namespace

// One frame with 10,000 behaviours of which 1,000 have a frame entry point.
static void BM_FrameWithTenThousandBehaviours(benchmark::State& state) {
    Engine engine(quiet());
    for (int i = 0; i < 10000; ++i) {
        Object* o = Object::create("b");
        if (i % 10 == 0)
            o->addComponent<Ticking>();
        else
            o->addComponent<Idle>();
    }
    engine.frame(1.0 / 60.0);
    for (auto _ : state)
        engine.frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithTenThousandBehaviours)->Unit(benchmark::kMicrosecond);

// Pending delayed calls that are not due: their cost per frame as their number grows.
static void BM_FrameWithPendingDelayedCalls(benchmark::State& state) {
    Engine engine(quiet());
    Waiter* w = Object::create("w")->addComponent<Waiter>();
    for (int i = 0; i < state.range(0); ++i)
        w->invoke("Noop", 1e6f);
    engine.frame(1.0 / 60.0);
    for (auto _ : state)
        engine.frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithPendingDelayedCalls)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Running sequences resumed every frame, and sleeping ones that only wait.
static void BM_FrameWithRunningSequences(benchmark::State& state) {
    Engine engine(quiet());
    Waiter* w = Object::create("w")->addComponent<Waiter>();
    for (int i = 0; i < state.range(0); ++i) {
        if (i % 2)
            w->startSequence(w->loop());
        else
            w->startSequence(w->sleep());
    }
    engine.frame(1.0 / 60.0);
    for (auto _ : state)
        engine.frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithRunningSequences)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Scheduling and firing: 10,000 delayed calls due in the next frame.
static void BM_ScheduleAndRunDelayedCalls(benchmark::State& state) {
    Engine engine(quiet());
    Waiter* w = Object::create("w")->addComponent<Waiter>();
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i)
            w->invoke("Noop", 0.0f);
        engine.frame(1.0 / 60.0);
        engine.frame(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScheduleAndRunDelayedCalls)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
