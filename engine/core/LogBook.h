#pragma once
#include "engine/core/Log.h"

#include <mutex>
#include <vector>

namespace engine {

// The lines an engine logged, kept for tests to read, and how they are echoed to standard error.
// Safe from any thread.
class LogBook {
public:
    static constexpr size_t kMaxKept = 100000;

    std::mutex mutex;
    std::vector<LogEntry> entries;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Info;
};

} // namespace engine
