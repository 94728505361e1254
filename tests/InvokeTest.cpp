/*
 * Tests calls scheduled by name on a component: when they fire, how they repeat, and what cancels
 * them. Each test counts a Recorder's calls while the fixture steps the frames.
 */
#include "EngineFixture.h"
#include "TestComponents.h"

#include <algorithm>

using namespace engine;

using InvokeTest = EngineFixture;

namespace {
Recorder* makeRecorder() {
    Recorder* r = Object::create("rec")->addComponent<Recorder>();
    return r;
}
} // namespace

TEST_F(InvokeTest, DelayedCallCountsGameTimeAndRunsWhileInactive) {
    Recorder* r = makeRecorder();
    r->invoke("Tick", 1.0f);
    EXPECT_TRUE(r->isInvoking("Tick"));
    r->object().setActive(false);
    Time::setTimeScale(0.5f);
    // At half speed a frame of 1/60 s adds 1/120 s of game time, so the 1 second delay ends on
    // frame 120, not 119.
    frames(119);
    EXPECT_EQ(r->count, 0);
    frames(1);
    EXPECT_EQ(r->count, 1);
    EXPECT_FALSE(r->isInvoking());
}

TEST_F(InvokeTest, RepeatingCallsAndCancel) {
    Recorder* r = makeRecorder();
    r->invokeRepeating("Tick", 0.5f, 1.0f); // at 0.5, 1.5, 2.5 ...
    runFor(2.6);
    EXPECT_EQ(r->count, 3);
    r->cancelInvoke("Tick");
    runFor(3.0);
    EXPECT_EQ(r->count, 3);

    r->invoke("Tick", 0.5f);
    r->invoke("Add", 0.5f);
    // Without a name it drops both pending calls, so the count stays at 3.
    r->cancelInvoke();
    runFor(1.0);
    EXPECT_EQ(r->count, 3);

    Time::setTimeScale(0.0f);
    r->invoke("Tick", 0.1f);
    runFor(5.0);
    EXPECT_EQ(r->count, 3); // frozen game time
}

TEST_F(InvokeTest, DestroyedOwnerAndUnknownNames) {
    journal().clear();
    Recorder* r = makeRecorder();
    r->invoke("Tick", 0.1f);
    Object::destroy(&r->object());
    frames(30); // no call on a destroyed component
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r.Tick"), 0);

    Recorder* s = makeRecorder();
    // An unknown name is logged, not fatal.
    s->invoke("NoSuchThing", 0.0f);
    frames(2);
    EXPECT_TRUE(Log::contains("NoSuchThing"));
}
