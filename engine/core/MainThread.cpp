#include "engine/core/MainThread.h"

#include <mutex>
#include <vector>

namespace engine {

namespace {
std::mutex queueMutex;
std::vector<std::function<void()>> queued;
} // namespace

void MainThread::enqueue(std::function<void()> action) {
    std::lock_guard lock(queueMutex);
    queued.push_back(std::move(action));
}

void MainThread::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queueMutex);
        batch.swap(queued);
    }
    for (auto& action : batch)
        if (action) action();
}

size_t MainThread::pendingCount() {
    std::lock_guard lock(queueMutex);
    return queued.size();
}

void MainThread::clear() {
    std::lock_guard lock(queueMutex);
    queued.clear();
}

} // namespace engine
