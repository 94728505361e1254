#pragma once
#include "engine/core/MainThread.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine::analytics {

// The result of an asynchronous call of the analytics and remote-config stand-in. It ends once,
// with a value or faulted with an error message; continuations run on the main thread, in the frame
// after it ended (or after they were added, if it had ended already).
template <class T> class Task {
public:
    using Continuation = std::function<void(const Task&)>;

    // Ended, successfully or faulted.
    bool isCompleted() const {
        return read([](const State& s) { return s.done; });
    }
    bool isFaulted() const {
        return read([](const State& s) { return s.faulted; });
    }
    // Why it faulted ("" otherwise).
    std::string error() const {
        return read([](const State& s) { return s.error; });
    }
    // The value of a successful task (T{} otherwise).
    T result() const {
        return read([](const State& s) { return s.value; });
    }

    void continueWithOnMainThread(Continuation continuation) const {
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->done) {
                state_->continuations.push_back(std::move(continuation));
                return;
            }
        }
        schedule(std::move(continuation));
    }

private:
    friend class App;
    friend class RemoteConfig;

    struct State {
        std::mutex mutex;
        bool done = false;
        bool faulted = false;
        T value{};
        std::string error;
        std::vector<Continuation> continuations;
    };

    Task() : state_(std::make_shared<State>()) {}

    void succeed(T value) const { end(false, std::move(value), {}); }
    void fail(std::string error) const { end(true, T{}, std::move(error)); }

    void end(bool faulted, T value, std::string error) const {
        std::vector<Continuation> waiting;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->done) return;
            state_->done = true;
            state_->faulted = faulted;
            state_->value = std::move(value);
            state_->error = std::move(error);
            waiting.swap(state_->continuations);
        }
        for (auto& continuation : waiting)
            schedule(std::move(continuation));
    }

    void schedule(Continuation continuation) const {
        MainThread::enqueue([task = *this, continuation = std::move(continuation)] {
            if (continuation) continuation(task);
        });
    }

    template <class F> auto read(F f) const {
        std::lock_guard lock(state_->mutex);
        return f(*state_);
    }

    std::shared_ptr<State> state_;
};

} // namespace engine::analytics
