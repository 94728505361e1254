#include "engine/core/Sequence.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

#include <exception>

namespace engine {

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

// The child inherits the run, so its own waits reach the same record. Returning its handle starts
// it, as it was created suspended.
std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    auto& child = handle_.promise();
    child.run = parent.promise().run;
    child.continuation = parent;
    if (child.run) child.run->current = handle_;
    return handle_;
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.run) p.run->current = p.continuation;
        return p.continuation;
    }
    // Only the outermost sequence has no continuation, so the whole run is over; the no-op handle
    // returns control to Scheduler::resume.
    if (p.run) p.run->finished = true;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("A timed sequence stopped on an error: ") + e.what());
    } catch (...) {
        Log::error("A timed sequence stopped on an unknown error");
    }
    // Makes the scheduler destroy the run once control is back with it.
    if (run) run->stopped = true;
}

namespace {
void suspendOn(Sequence::Handle h, SequenceRun::Wait wait, double until) {
    SequenceRun* run = h.promise().run;
    if (!run) return;
    // A nested sequence may be the one waiting, so the run must resume at `h`, not at its top.
    run->current = h;
    run->wait = wait;
    run->until = until;
    run->frame = Time::frameCount();
}
} // namespace

void WaitForSeconds::await_suspend(Sequence::Handle h) const noexcept {
    suspendOn(h, SequenceRun::Wait::GameTime, Time::timePrecise() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Sequence::Handle h) const noexcept {
    suspendOn(h, SequenceRun::Wait::RealTime, Time::unscaledTimePrecise() + seconds);
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    suspendOn(h, SequenceRun::Wait::Frame, 0.0);
}

void WaitUntil::await_suspend(Sequence::Handle h) noexcept {
    suspendOn(h, SequenceRun::Wait::Until, 0.0);
    // Set during the resume, after Scheduler::resume has cleared the previous condition.
    if (auto* run = h.promise().run) run->condition = std::move(condition);
}

void WaitWhile::await_suspend(Sequence::Handle h) noexcept {
    suspendOn(h, SequenceRun::Wait::While, 0.0);
    if (auto* run = h.promise().run) run->condition = std::move(condition);
}

} // namespace engine
