#include "engine/ads/CallbackWorker.h"

#include "engine/core/Log.h"

#include <exception>

namespace engine::ads {

CallbackWorker::CallbackWorker(std::string name) : name_(std::move(name)), thread_([this] { run(); }) {}

CallbackWorker::~CallbackWorker() {
    decltype(queue_) dropped; // released outside the lock, in case what they hold posts again
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(queue_);
    }
    wake_.notify_all();
    thread_.join();
}

void CallbackWorker::post(double delaySeconds, std::function<void()> callback) {
    auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(delaySeconds > 0 ? delaySeconds : 0));
    {
        std::lock_guard lock(mutex_);
        queue_.emplace(std::pair(due, nextSequence_++), std::move(callback));
    }
    wake_.notify_all();
}

void CallbackWorker::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !running_; });
}

void CallbackWorker::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (queue_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = queue_.begin();
        if (Clock::now() < first->first.first) {
            wake_.wait_until(lock, first->first.first);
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
        if (queue_.empty()) idle_.notify_all();
    }
    running_ = false;
    idle_.notify_all();
}

} // namespace engine::ads
