#pragma once
#include <atomic>
#include <mutex>
#include <vector>

namespace engine::ads {

class CallbackWorker;

// The clock that the outside services' workers count their delays by: the wall clock, or, once driven
// (headless runs at a fixed frame time), the run's own real time as the engine advances it.
class ServiceClock {
public:
    std::atomic<bool> driven{false};
    std::atomic<double> drivenSeconds{0.0};
    std::mutex workersMutex;
    std::vector<CallbackWorker*> workers;
};

} // namespace engine::ads
