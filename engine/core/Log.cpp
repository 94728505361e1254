#include "engine/core/Log.h"

#include "engine/core/LogBook.h"
#include "engine/core/Systems.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {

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
    LogBook* book = Systems::find<LogBook>();
    if (!book) { // nothing keeps the line: it is only echoed
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
        return;
    }
    LogBook& b = *book;
    std::lock_guard lock(b.mutex);
    if (b.entries.size() >= LogBook::kMaxKept)
        b.entries.erase(b.entries.begin(), b.entries.begin() + LogBook::kMaxKept / 2);
    b.entries.push_back({level, std::string(text)});
    if (b.echo && level >= b.echoLevel)
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
}

std::vector<LogEntry> Log::entries() {
    LogBook* b = Systems::find<LogBook>();
    if (!b) return {};
    std::lock_guard lock(b->mutex);
    return b->entries;
}

bool Log::contains(std::string_view fragment) {
    return count(fragment) > 0;
}

int Log::count(std::string_view fragment) {
    LogBook* b = Systems::find<LogBook>();
    if (!b) return 0;
    std::lock_guard lock(b->mutex);
    int n = 0;
    for (const auto& entry : b->entries)
        if (entry.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void Log::clear() {
    if (LogBook* b = Systems::find<LogBook>()) {
        std::lock_guard lock(b->mutex);
        b->entries.clear();
    }
}

void Log::setEcho(bool echo) {
    if (LogBook* b = Systems::find<LogBook>()) {
        std::lock_guard lock(b->mutex);
        b->echo = echo;
    }
}

void Log::setEchoLevel(LogLevel level) {
    if (LogBook* b = Systems::find<LogBook>()) {
        std::lock_guard lock(b->mutex);
        b->echoLevel = level;
    }
}

} // namespace engine
