/*
 * Declares the record shared by the scheduler and the awaiters, and the scheduler that keeps runs
 * and delayed calls. An awaiter writes its wait into the SequenceRun, and the scheduler reads it
 * back to decide when to resume.
 */
#pragma once
#include "engine/core/Sequence.h"

#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Behaviour;

struct SequenceRun {
    enum class Wait { None, GameTime, RealTime, Frame, Until, While };
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    Sequence::Handle top;
    // The innermost suspended coroutine, which is the one to resume; it differs from `top` while a
    // nested sequence runs.
    std::coroutine_handle<> current;
    Wait wait = Wait::None;
    double until = 0.0;
    int64_t frame = 0;
    // Kept here rather than in the coroutine, so a condition that stops its own run isn't
    // destroyed while it executes.
    std::function<bool()> condition;
    bool finished = false;
    bool stopped = false;
    bool running = false;
};

// Runs timed sequences and calls by operation name. Owned by the world; main thread only.
class Scheduler {
public:
    ~Scheduler();

    uint64_t start(Behaviour& owner, Sequence sequence);
    void stop(uint64_t id);
    void stopAll(Behaviour& owner);
    void resumeSequences();
    size_t runningCount() const;

    void schedule(Behaviour& owner, std::string_view op, double delay, double interval, bool repeating);
    void cancel(Behaviour& owner);
    void cancel(Behaviour& owner, std::string_view op);
    bool isInvoking(const Behaviour& owner) const;
    bool isInvoking(const Behaviour& owner, std::string_view op) const;
    void runDueInvokes();
    size_t pendingInvokes() const { return invokes_.size(); }

    void clear();

    // Slack in seconds when comparing times, so rounding doesn't delay a wait by a frame.
    static constexpr double kEpsilon = 1e-6;

private:
    void resume(SequenceRun& run);
    void destroyRun(SequenceRun& run);
    void compact();

    struct Invoke {
        Behaviour* owner;
        std::string op;
        double interval;
        bool repeating;
        int64_t frame;
    };
    struct Due {
        double at;
        uint64_t id;
        // With std::greater the heap yields the earliest time first, and equal times in order of
        // scheduling: {1.0, 3} comes before {1.0, 5}.
        bool operator>(const Due& o) const { return at > o.at || (at == o.at && id > o.id); }
    };

    std::vector<std::unique_ptr<SequenceRun>> runs_;
    // Holds live runs only, while runs_ may also hold destroyed ones until compact().
    std::unordered_map<uint64_t, SequenceRun*> runById_;
    uint64_t nextRunId_ = 1;
    bool resuming_ = false;

    std::unordered_map<uint64_t, Invoke> invokes_;
    std::unordered_map<const Behaviour*, std::unordered_set<uint64_t>> invokesByOwner_;
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> due_;
    uint64_t nextInvokeId_ = 1;
};

} // namespace engine
