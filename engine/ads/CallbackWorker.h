#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace engine::ads {

// One worker thread that runs callbacks after a delay in real seconds, as an outside SDK calls back
// from a thread of its own. Callbacks due at the same moment run in the order they were posted.
// A callback that throws is logged and the worker goes on.
//
// Delays count the wall clock, or, once the clock is driven (headless runs at a fixed frame time),
// the run's own real time as the engine advances it: then every callback due by the new time has run
// when advance() returns, so a run gives the same answers frame by frame.
class ServiceClock;

class CallbackWorker {
public:
    // A worker of the current engine's service clock.
    explicit CallbackWorker(std::string name);
    ~CallbackWorker(); // stop()s
    CallbackWorker(const CallbackWorker&) = delete;
    CallbackWorker& operator=(const CallbackWorker&) = delete;

    // Runs the callback on the worker after the delay; once the worker has stopped, it is dropped.
    void post(double delaySeconds, std::function<void()> callback);
    // Drops what is still pending, waits for a callback that is running and joins the thread; nothing
    // posted later runs.
    void stop();
    // Stops every worker of an engine's clock: the engine does it before it tears down anything their
    // callbacks may reach.
    static void stopAll(ServiceClock& clock);

    // Switches every worker of the current engine to the run's clock (true) or back to the wall clock.
    static void driveClock(bool driven);
    // Moves the run's clock to `seconds` and waits until each worker has run what is due by then
    // (a worker with nothing due is not woken).
    static void advance(double seconds);
    // Blocks until nothing is pending or running (on the run's clock: nothing due by now). Never call it
    // from a callback.
    void waitIdle();

private:
    using Clock = std::chrono::steady_clock;
    void run();
    double now() const;
    bool duePending(double at) const; // with the lock held

    std::string name_;
    ServiceClock& clock_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<std::pair<double, uint64_t>, std::function<void()>> queue_;
    uint64_t nextSequence_ = 0;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace engine::ads
