#pragma once
#include <functional>

namespace engine {

// Actions handed to the main thread from any thread; they run at the start of the next frame
// (before physics and updates), also while the time scale is 0.
class MainThread {
public:
    static void enqueue(std::function<void()> action);
    // Runs every action queued so far (actions queued while running wait for the next call).
    static void runPending();
    static size_t pendingCount();
};

} // namespace engine
