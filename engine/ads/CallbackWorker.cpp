#include "engine/ads/CallbackWorker.h"

#include "engine/ads/ServiceClock.h"
#include "engine/core/Log.h"
#include "engine/core/Systems.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <vector>

namespace engine::ads {

namespace {
// A wait longer than this is cut short and taken up again, so no delay can overflow the wait.
constexpr double kLongestWaitSeconds = 3600.0;
constexpr double kForever = std::numeric_limits<double>::infinity();

ServiceClock& serviceClock() {
    return Systems::get<ServiceClock>();
}
} // namespace

double CallbackWorker::now() const {
    if (clock_.driven) return clock_.drivenSeconds;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void CallbackWorker::driveClock(bool driven) {
    ServiceClock& c = serviceClock();
    c.drivenSeconds = 0.0;
    c.driven = driven;
    std::lock_guard lock(c.workersMutex);
    for (CallbackWorker* w : c.workers)
        w->wake_.notify_all();
}

// A running callback counts as pending whatever its due time, since it may still post more work.
// With entries due at 1.5 and 2.5, a check at 2.0 sees only the first.
bool CallbackWorker::duePending(double at) const {
    return running_ || (!queue_.empty() && queue_.begin()->first.first <= at);
}

void CallbackWorker::advance(double seconds) {
    ServiceClock& c = serviceClock();
    if (!c.driven) return;
    // Driven time never runs backwards, even if a smaller value is passed.
    c.drivenSeconds = std::max(c.drivenSeconds.load(), seconds);
    // Held through the waits below, so a callback must not create or destroy a CallbackWorker
    // during advance(): both take this mutex and would block forever.
    std::lock_guard lock(c.workersMutex);
    for (CallbackWorker* w : c.workers) {
        std::unique_lock wl(w->mutex_);
        if (!w->duePending(seconds)) continue; // nothing due: the worker sleeps on
        w->wake_.notify_all();
        w->idle_.wait(wl, [w, seconds] { return w->stopping_ || !w->duePending(seconds); });
    }
}

// The thread starts inside the initializer list, which works because thread_ is declared last and
// every member run() uses is already constructed.
CallbackWorker::CallbackWorker(std::string name)
    : name_(std::move(name)), clock_(serviceClock()), thread_([this] { run(); }) {
    std::lock_guard lock(clock_.workersMutex);
    clock_.workers.push_back(this);
}

CallbackWorker::~CallbackWorker() {
    {
        std::lock_guard lock(clock_.workersMutex);
        clock_.workers.erase(std::remove(clock_.workers.begin(), clock_.workers.end(), this),
                             clock_.workers.end());
    }
    stop();
}

void CallbackWorker::stop() {
    decltype(queue_) dropped; // released outside the lock, in case what they hold posts again
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(queue_);
    }
    wake_.notify_all();
    idle_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void CallbackWorker::stopAll(ServiceClock& clock) {
    std::vector<CallbackWorker*> workers;
    {
        std::lock_guard lock(clock.workersMutex);
        workers = clock.workers;
    }
    for (CallbackWorker* w : workers)
        w->stop();
}

void CallbackWorker::post(double delaySeconds, std::function<void()> callback) {
    const double due = now() + (delaySeconds > 0 ? delaySeconds : 0);
    std::function<void()> dropped; // released outside the lock
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            dropped = std::move(callback);
        else
            queue_.emplace(std::pair(due, nextSequence_++), std::move(callback));
    }
    wake_.notify_all();
}

void CallbackWorker::waitIdle() {
    std::unique_lock lock(mutex_);
    // On the run's clock what is not due yet waits for advance(): waiting for it here would never end.
    idle_.wait(lock, [this] { return !duePending(clock_.driven ? now() : kForever); });
}

void CallbackWorker::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (queue_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = queue_.begin();
        const double due = first->first.first;
        // Each wait ends in a fresh look at the queue, because an earlier callback may have
        // arrived. On the wall clock, a two-hour delay is slept in two waits of at most 3600
        // seconds.
        if (now() < due) {
            if (clock_.driven)
                wake_.wait(lock); // advance() wakes it
            else
                wake_.wait_for(lock,
                               std::chrono::duration<double>(std::min(due - now(), kLongestWaitSeconds)));
            continue;
        }
        auto callback = std::move(first->second);
        queue_.erase(first);
        running_ = true;
        lock.unlock();
        try {
            if (callback) callback();
        } catch (const std::exception& e) {
            Log::error(name_ + ": a callback failed: " + e.what());
        } catch (...) {
            Log::error(name_ + ": a callback failed");
        }
        callback = nullptr; // release what it holds before the worker reports idle
        lock.lock();
        running_ = false;
        idle_.notify_all(); // waitIdle() and advance() check what is left
    }
    running_ = false;
    idle_.notify_all();
}

} // namespace engine::ads
