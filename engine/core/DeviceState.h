#pragma once
#include <atomic>
#include <chrono>
#include <optional>
#include <string>

namespace engine {

// What an engine knows and was told of the device (read through Device).
class DeviceState {
public:
    static constexpr int kDefaultQuality = 4;

    int memoryOverrideMB = 0;
    bool reachable = true;
    bool openUrlEnabled = true;
    std::string lastURL;
    int quality = kDefaultQuality;
    std::optional<std::chrono::system_clock::time_point> clock;
    std::atomic<bool> quit{false}; // set from any thread or a signal handler
};

} // namespace engine
