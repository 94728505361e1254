#include "engine/core/Scheduler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

Scheduler::~Scheduler() {
    clear();
}

// Takes the coroutine frame over from `sequence`. The id is returned even if the sequence already
// ended in its first step; 0 means it was empty.
uint64_t Scheduler::start(Behaviour& owner, Sequence sequence) {
    if (!sequence.valid()) return 0;
    auto run = std::make_unique<SequenceRun>();
    run->id = nextRunId_++;
    run->owner = &owner;
    run->top = sequence.release();
    // Must precede the first resume: the awaiters find the run through the promise.
    run->top.promise().run = run.get();
    run->current = run->top;
    SequenceRun* r = run.get();
    runs_.push_back(std::move(run));
    runById_[r->id] = r;
    const uint64_t id = r->id;
    resume(*r); // the first step runs inside the starting call
    if (r->finished || r->stopped) destroyRun(*r);
    return id;
}

void Scheduler::resume(SequenceRun& run) {
    run.running = true;
    // Cleared before resuming, since the coroutine records its next wait during the call.
    run.wait = SequenceRun::Wait::None;
    run.condition = nullptr;
    run.current.resume();
    run.running = false;
}

// Frees the coroutine but leaves the entry in runs_, so callers can be looping over that vector; a
// null `top` marks it for compact().
void Scheduler::destroyRun(SequenceRun& run) {
    if (run.top) {
        run.top.destroy();
        run.top = {};
    }
    run.finished = true;
    runById_.erase(run.id);
}

void Scheduler::stop(uint64_t id) {
    auto it = runById_.find(id);
    if (it == runById_.end()) return;
    SequenceRun& run = *it->second;
    run.stopped = true;
    // A coroutine may only be destroyed while suspended. One that stops itself is just flagged,
    // and start() or resumeSequences() destroys it once resume() returns.
    if (!run.running) destroyRun(run);
}

void Scheduler::stopAll(Behaviour& owner) {
    for (auto& run : runs_)
        if (run->owner == &owner && run->top) {
            run->stopped = true;
            if (!run->running) destroyRun(*run);
        }
}

size_t Scheduler::runningCount() const {
    return runById_.size();
}

void Scheduler::resumeSequences() {
    const double now = Time::timePrecise();
    const double real = Time::unscaledTimePrecise();
    const int64_t frame = Time::frameCount();
    resuming_ = true;
    const size_t n = runs_.size();
    for (size_t i = 0; i < n; ++i) {
        SequenceRun& run = *runs_[i];
        if (!run.top || run.stopped || run.finished || run.frame >= frame) continue;
        bool ready = false;
        switch (run.wait) {
        case SequenceRun::Wait::None:
        case SequenceRun::Wait::Frame:
            ready = true;
            break;
        case SequenceRun::Wait::GameTime:
            ready = now >= run.until - kEpsilon;
            break;
        case SequenceRun::Wait::RealTime:
            ready = real >= run.until - kEpsilon;
            break;
        case SequenceRun::Wait::Until:
            ready = !run.condition || run.condition();
            break;
        case SequenceRun::Wait::While:
            ready = !run.condition || !run.condition();
            break;
        }
        // The condition may have stopped this very run.
        if (!ready || !run.top || run.stopped) continue;
        resume(run);
        if (run.finished || run.stopped) destroyRun(run);
    }
    resuming_ = false;
    compact();
}

void Scheduler::compact() {
    runs_.erase(std::remove_if(runs_.begin(), runs_.end(), [](const auto& r) { return !r->top; }),
                runs_.end());
}

void Scheduler::schedule(Behaviour& owner, std::string_view op, double delay, double interval,
                         bool repeating) {
    if (repeating && interval <= 0.0) {
        Log::error("invokeRepeating of " + std::string(op) + " needs an interval above 0");
        return;
    }
    // The id links three structures: the call itself, its owner's set and the heap entry that
    // orders it.
    const uint64_t id = nextInvokeId_++;
    invokes_[id] = Invoke{&owner, std::string(op), interval, repeating, Time::frameCount()};
    invokesByOwner_[&owner].insert(id);
    due_.push({Time::timePrecise() + std::max(0.0, delay), id});
}

// Heap entries stay behind; runDueInvokes drops them when their id is no longer in invokes_.
void Scheduler::cancel(Behaviour& owner) {
    auto it = invokesByOwner_.find(&owner);
    if (it == invokesByOwner_.end()) return;
    for (uint64_t id : it->second)
        invokes_.erase(id);
    invokesByOwner_.erase(it);
}

void Scheduler::cancel(Behaviour& owner, std::string_view op) {
    auto it = invokesByOwner_.find(&owner);
    if (it == invokesByOwner_.end()) return;
    auto& ids = it->second;
    for (auto id = ids.begin(); id != ids.end();) {
        auto inv = invokes_.find(*id);
        if (inv != invokes_.end() && inv->second.op != op) {
            ++id;
            continue;
        }
        if (inv != invokes_.end()) invokes_.erase(inv);
        // erase returns the next element, which keeps the loop valid while the set shrinks.
        id = ids.erase(id);
    }
    if (ids.empty()) invokesByOwner_.erase(it);
}

bool Scheduler::isInvoking(const Behaviour& owner) const {
    auto it = invokesByOwner_.find(&owner);
    if (it == invokesByOwner_.end()) return false;
    for (uint64_t id : it->second)
        if (invokes_.count(id)) return true;
    return false;
}

bool Scheduler::isInvoking(const Behaviour& owner, std::string_view op) const {
    auto it = invokesByOwner_.find(&owner);
    if (it == invokesByOwner_.end()) return false;
    for (uint64_t id : it->second) {
        auto inv = invokes_.find(id);
        if (inv != invokes_.end() && inv->second.op == op) return true;
    }
    return false;
}

void Scheduler::runDueInvokes() {
    const double now = Time::timePrecise();
    const int64_t frame = Time::frameCount();
    // Entries to requeue are held back until the loop ends; pushed at once, one still due would be
    // popped again in this same pass.
    std::vector<Due> later;
    while (!due_.empty() && due_.top().at <= now + kEpsilon) {
        const Due d = due_.top();
        due_.pop();
        auto it = invokes_.find(d.id);
        if (it == invokes_.end()) continue; // cancelled
        if (it->second.frame >= frame) {    // asked for this very frame: runs from the next one
            later.push_back(d);
            continue;
        }
        Behaviour* owner = it->second.owner;
        // Copied because the entry may be gone by the time of the call: erased below, or cancelled
        // by the operation itself.
        const std::string op = it->second.op;
        if (it->second.repeating) {
            // Counted from the due time, not from now, so late frames add no drift: due at 1.0
            // with interval 0.5 and run at 1.03, it is next due at 1.5. A call that has fallen
            // behind catches up once per pass.
            later.push_back({d.at + it->second.interval, d.id});
        } else {
            // Removed before the call, so the operation can schedule itself again and isInvoking
            // no longer counts this one.
            invokes_.erase(it);
            auto& ids = invokesByOwner_[owner];
            ids.erase(d.id);
            if (ids.empty()) invokesByOwner_.erase(owner);
        }
        owner->callOp(op);
    }
    for (const Due& d : later)
        due_.push(d);
}

// The id counters are not reset, so an old id can't match a later run.
void Scheduler::clear() {
    for (auto& run : runs_)
        if (run->top) destroyRun(*run);
    runs_.clear();
    runById_.clear();
    invokes_.clear();
    invokesByOwner_.clear();
    due_ = {};
}

} // namespace engine
