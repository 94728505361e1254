#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::mutex logMutex;
std::vector<LogEntry> logEntries;
bool logEcho = true;
LogLevel logEchoLevel = LogLevel::Info;
constexpr size_t kMaxKept = 100000;

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}
} // namespace

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(logMutex);
    if (logEntries.size() >= kMaxKept)
        logEntries.erase(logEntries.begin(), logEntries.begin() + kMaxKept / 2);
    logEntries.push_back({level, std::string(text)});
    if (logEcho && level >= logEchoLevel)
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
}

std::vector<LogEntry> Log::entries() {
    std::lock_guard lock(logMutex);
    return logEntries;
}

bool Log::contains(std::string_view fragment) {
    return count(fragment) > 0;
}

int Log::count(std::string_view fragment) {
    std::lock_guard lock(logMutex);
    int n = 0;
    for (const auto& e : logEntries)
        if (e.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void Log::clear() {
    std::lock_guard lock(logMutex);
    logEntries.clear();
}

void Log::setEcho(bool echo) {
    std::lock_guard lock(logMutex);
    logEcho = echo;
}

void Log::setEchoLevel(LogLevel level) {
    std::lock_guard lock(logMutex);
    logEchoLevel = level;
}

} // namespace engine
