/*
 * Checks the order in which a frame reaches queued actions, physics steps, behaviours, sequences
 * and timed calls, and when a behaviour's start runs. Behaviours and callbacks append names to one
 * shared journal, which the tests clear, fill by running frames and then compare. The journal has
 * to be cleared before the part under test, or earlier entries would count too.
 */
#include "EngineFixture.h"
#include "TestComponents.h"

#include "engine/core/MainThread.h"

#include <thread>

using namespace engine;

using FrameOrderTest = EngineFixture;

namespace {
class Probe : public Behaviour {
public:
    Sequence seq() {
        for (;;) {
            // Waits before it writes, so starting the sequence adds nothing to the journal until a
            // frame resumes it.
            co_await NextFrame{};
            journal().push_back("sequence");
        }
    }
    // Binds the text "Call" to the method, which lets invokeRepeating reach it by name.
    void ops(Ops& o) override { o("Call", &Probe::Call); }
    void Call() { journal().push_back("invoke"); }
};
class Probe2 : public Behaviour {};
} // namespace

TEST_F(FrameOrderTest, EntryPointsRunInTheEngineOrder) {
    journal().clear();
    Object* o = Object::create("o");
    auto* r = o->addComponent<Recorder>();
    auto* p = o->addComponent<Probe>();
    // Awake and enable run inside addComponent, while start waits for a frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"r.awake", "r.enable"}));
    p->startSequence(p->seq());
    // With no delay the call is due in the first frame. The next is due a second later, so it is
    // absent from the second frame's list.
    p->invokeRepeating("Call", 0.0f, 1.0f);
    MainThread::enqueue([] { journal().push_back("queued"); });
    journal().clear();
    frames(1, 0.02); // exactly one physics step
    EXPECT_EQ(journal(), (std::vector<std::string>{"queued", "r.start", "r.fixed", "r.update", "sequence",
                                                   "invoke", "r.late"}));
    // Time scale 0: queued actions still run, no physics step.
    Time::setTimeScale(0.0f);
    journal().clear();
    // Joined before the frame runs, so the action is surely in the queue by then.
    std::thread([] { MainThread::enqueue([] { journal().push_back("from-thread"); }); }).join();
    frames(1, 0.02);
    EXPECT_EQ(journal(), (std::vector<std::string>{"from-thread", "r.update", "sequence", "r.late"}));
    (void)r;
}

TEST_F(FrameOrderTest, OnlyOverridingBehavioursAreListed) {
    Object* o = Object::create("o");
    for (int i = 0; i < 100; ++i)
        o->addComponent<Probe2>();
    o->addComponent<Recorder>();
    // The hundred Probe2 override nothing and must not be listed for update; the one entry is the
    // Recorder.
    EXPECT_EQ(World::get().updateCount(), 1u);
}

TEST_F(FrameOrderTest, StartRunsOnceBeforeTheFirstFrameAndWaitsForEnable) {
    journal().clear();
    Object* o = Object::create("o");
    auto* r = o->addComponent<Recorder>();
    r->setEnabled(false);
    frames(2);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r.start"), 0);
    r->setEnabled(true);
    frames(2);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r.start"), 1);
    // Four frames have run, but the two spent disabled gave no update.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r.update"), 2);
    o->setActive(false);
    o->setActive(true);
    frames(1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r.start"), 1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r.awake"), 1);
}
