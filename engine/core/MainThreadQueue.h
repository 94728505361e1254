#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Actions handed to the main thread (read through MainThread). Safe from any thread.
class MainThreadQueue {
public:
    std::mutex mutex;
    std::vector<std::function<void()>> queued;
};

} // namespace engine
