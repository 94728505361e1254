#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The engine's log. Lines go to standard error and are kept in memory so that tests can read them.
class Log {
public:
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    static std::vector<LogEntry> entries();
    static bool contains(std::string_view fragment);
    static int count(std::string_view fragment);
    static void clear();
    // Off by default in tests: lines are still kept, only not echoed.
    static void setEcho(bool echo);
    // Lines below this level are not echoed (they are still kept).
    static void setEchoLevel(LogLevel level);
};

} // namespace engine
