/*
 * Passes work to the main thread through the current engine's queue: enqueue appends under the
 * mutex, and runPending takes the whole batch and runs it in order.
 */
#include "engine/core/MainThread.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

#include <vector>

namespace engine {

void MainThread::enqueue(std::function<void()> action) {
    Engine* e = Engine::currentOrNull();
    if (!e) {
        Log::warning("MainThread: no engine is running; an action handed to the main thread is dropped");
        return;
    }
    MainThreadQueue& q = e->mainThread();
    std::lock_guard lock(q.mutex);
    q.queued.push_back(std::move(action));
}

void MainThread::runPending() {
    MainThreadQueue& q = Engine::current().mainThread();
    std::vector<std::function<void()>> batch;
    {
        // The lock covers only the swap, so an action may call enqueue without deadlock; what it
        // adds lands in the emptied queue.
        std::lock_guard lock(q.mutex);
        batch.swap(q.queued);
    }
    for (auto& action : batch)
        if (action) action();
}

size_t MainThread::pendingCount() {
    MainThreadQueue& q = Engine::current().mainThread();
    std::lock_guard lock(q.mutex);
    return q.queued.size();
}

} // namespace engine
