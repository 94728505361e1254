/*
 * Pins down when coroutine steps run, how their waits count time and what ends them. Stepper's
 * coroutines append words to steps as they go; a test starts them with startSequence, moves the
 * clock with frames() and compares the list. The starting call runs the first step itself, so a
 * loop that ticks once a frame has one tick more than the frames that followed. The scheduler's
 * runningCount shows whether something is still alive.
 */
#include "EngineFixture.h"
#include "TestComponents.h"

#include "engine/core/Sequence.h"

using namespace engine;

namespace {
class Stepper : public Behaviour {
public:
    std::vector<std::string> steps;
    int polls = 0;
    bool gate = false;
    Sequence waitGame(float s) {
        steps.push_back("begin");
        co_await WaitForSeconds{s};
        steps.push_back("end");
    }
    Sequence waitReal(float s) {
        co_await WaitForSecondsRealtime{s};
        steps.push_back("real");
    }
    // The condition is a lambda that captures this, so the Stepper has to outlive the wait; polls
    // counts how often it was tested.
    Sequence waitGate() {
        co_await WaitUntil{[this] {
            ++polls;
            return gate;
        }};
        steps.push_back("gate");
    }
    Sequence inner() {
        steps.push_back("inner");
        co_await NextFrame{};
        steps.push_back("inner2");
    }
    Sequence outer() {
        co_await inner();
        steps.push_back("outer");
    }
    Sequence forever() {
        for (;;) {
            steps.push_back("tick");
            co_await NextFrame{};
        }
    }
};

Stepper* makeStepper() {
    return Object::create("runner")->addComponent<Stepper>();
}
} // namespace

using SequenceTest = EngineFixture;

TEST_F(SequenceTest, FirstStepRunsInsideTheStartingCall) {
    Stepper* r = makeStepper();
    r->startSequence(r->waitGame(1.0f));
    ASSERT_EQ(r->steps, std::vector<std::string>{"begin"});
    r->startSequence(r->outer());
    EXPECT_EQ(r->steps.back(), "inner");
    // One frame ends inner's NextFrame, which adds inner2, and outer resumes in that same frame,
    // so its word is already the last.
    frames(1);
    EXPECT_EQ(r->steps.back(), "outer"); // the nested step continues straight into its parent
}

TEST_F(SequenceTest, GameTimeWaitsFollowTheTimeScale) {
    struct Case {
        float scale;
        int frames; // at 60 frames per second
        bool done;
    };
    // 1 s of game time: 1 s real at scale 1, 2 s real at 0.5, never at 0.
    for (Case c : {Case{1.0f, 59, false}, Case{1.0f, 60, true}, Case{0.5f, 119, false}, Case{0.5f, 120, true},
                   Case{0.0f, 600, false}}) {
        startEngine();
        Stepper* r = makeStepper();
        Time::setTimeScale(c.scale);
        r->startSequence(r->waitGame(1.0f));
        // A frame adds scale / 60 s of game time: at 0.5, 119 frames give 0.99 s and 120 give 1 s.
        frames(c.frames);
        EXPECT_EQ(r->steps.size() == 2, c.done) << "scale " << c.scale << " after " << c.frames << " frames";
    }
}

TEST_F(SequenceTest, RealTimeWaitsIgnoreTheTimeScale) {
    Stepper* r = makeStepper();
    Time::setTimeScale(0.0f);
    r->startSequence(r->waitReal(2.0f));
    // 119 frames are 1.98 s of real time, just short of the wait; the next one completes it.
    frames(119);
    EXPECT_TRUE(r->steps.empty());
    frames(1);
    EXPECT_EQ(r->steps, std::vector<std::string>{"real"});
}

TEST_F(SequenceTest, WaitUntilIsTestedOncePerFrameFromTheNextFrame) {
    Stepper* r = makeStepper();
    r->startSequence(r->waitGate());
    EXPECT_EQ(r->polls, 0);
    frames(5);
    EXPECT_EQ(r->polls, 5);
    r->gate = true;
    frames(3);
    // The first of these three frames finds the gate open on the sixth poll; the other two have
    // nothing left to poll.
    EXPECT_EQ(r->polls, 6);
    EXPECT_EQ(r->steps, std::vector<std::string>{"gate"});
}

TEST_F(SequenceTest, EndsWhenTheObjectIsSwitchedOffOrDestroyed) {
    Stepper* a = makeStepper();
    a->startSequence(a->forever());
    frames(2);
    EXPECT_EQ(a->steps.size(), 3u);
    a->object().setActive(false);
    a->object().setActive(true);
    frames(3);
    EXPECT_EQ(a->steps.size(), 3u); // switching back on does not revive it

    Stepper* b = makeStepper();
    b->startSequence(b->forever());
    Object::destroy(&b->object());
    frames(3);
    EXPECT_EQ(World::get().scheduler().runningCount(), 0u);

    // Disabling the component alone does not stop its sequences.
    Stepper* c = makeStepper();
    c->startSequence(c->forever());
    c->setEnabled(false);
    frames(2);
    EXPECT_EQ(c->steps.size(), 3u);
}

TEST_F(SequenceTest, StopByHandleOrAllAndRefusedWhileInactive) {
    Stepper* r = makeStepper();
    SequenceHandle h = r->startSequence(r->forever());
    r->startSequence(r->waitGame(0.1f));
    r->stopSequence(h);
    frames(10);
    // Only the sequence behind h is stopped, after its first tick; the 0.1 s wait runs out within
    // the ten frames (0.17 s).
    EXPECT_EQ(r->steps, (std::vector<std::string>{"tick", "begin", "end"}));
    r->startSequence(r->forever());
    r->stopAllSequences();
    EXPECT_EQ(World::get().scheduler().runningCount(), 0u);

    r->object().setActive(false);
    EXPECT_FALSE(r->startSequence(r->forever()));
    EXPECT_TRUE(Log::contains("could not start"));
}
