#pragma once
#include <string>
#include <utility>
#include <vector>

namespace engine::analytics {

// The analytics stand-in: each event is appended as one JSON line to analytics.jsonl in the app's
// data folder: {"event": name, "params": {name: value, ...}, "time": seconds since 1970}.
// Collection is on unless switched off; events logged while it is off are dropped.
class Analytics {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    static void setAnalyticsCollectionEnabled(bool enabled);
    static void logEvent(const std::string& name);
    static void logEvent(const std::string& name, const std::string& parameterName,
                         const std::string& parameterValue);
    static void logEvent(const std::string& name, const Parameters& parameters);
};

} // namespace engine::analytics
