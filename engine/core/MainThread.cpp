#include "engine/core/MainThread.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Systems.h"

#include <vector>

namespace engine {

void MainThread::enqueue(std::function<void()> action) {
    MainThreadQueue* q = Systems::find<MainThreadQueue>();
    if (!q) {
        Log::warning("MainThread: no engine is running; an action handed to the main thread is dropped");
        return;
    }
    std::lock_guard lock(q->mutex);
    q->queued.push_back(std::move(action));
}

void MainThread::runPending() {
    MainThreadQueue& q = Systems::get<MainThreadQueue>();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(q.mutex);
        batch.swap(q.queued);
    }
    for (auto& action : batch)
        if (action) action();
}

size_t MainThread::pendingCount() {
    MainThreadQueue& q = Systems::get<MainThreadQueue>();
    std::lock_guard lock(q.mutex);
    return q.queued.size();
}

} // namespace engine
