/*
 * Turns each logged event into one JSON line and appends it to a file in the data folder. The
 * shorter overloads lead to the one that takes a parameter list, which checks the collection
 * switch, the name and the folder before it builds anything. Callers get no result: a failure
 * shows only in the log.
 */
#include "engine/analytics/Analytics.h"

#include "engine/analytics/AnalyticsService.h"
#include "engine/analytics/App.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>

namespace engine::analytics {

void Analytics::setAnalyticsCollectionEnabled(bool enabled) {
    AnalyticsService::current().collectionEnabled = enabled;
}

void Analytics::logEvent(const std::string& name) {
    logEvent(name, Parameters{});
}

void Analytics::logEvent(const std::string& name, const std::string& parameterName,
                         const std::string& parameterValue) {
    logEvent(name, Parameters{{parameterName, parameterValue}});
}

void Analytics::logEvent(const std::string& name, const Parameters& parameters) {
    // Checked first, so while collection is off even a nameless event logs nothing.
    if (!AnalyticsService::current().collectionEnabled) return;
    if (name.empty()) {
        Log::error("analytics: an event without a name is not stored");
        return;
    }
    std::filesystem::path dir = App::dataDir();
    if (dir.empty()) {
        Log::warning("analytics: no data folder is set; the event \"" + name + "\" is not stored");
        return;
    }
    nlohmann::json line = {{"event", name}, {"params", nlohmann::json::object()}};
    // Each value is assigned by key, so a parameter name given twice keeps its last value.
    for (const auto& [key, value] : parameters)
        line["params"][key] = value;
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // Dividing by 1000.0 keeps the milliseconds: 1500 ms becomes 1.5.
    line["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() / 1000.0;
    // Texts that are not valid UTF-8 are stored with replacement characters rather than lost.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    std::filesystem::path file = dir / "analytics.jsonl";
    std::string error;
    // Taken only once the line is built, so threads wait for each other just during the append.
    std::lock_guard lock(AnalyticsService::current().fileMutex);
    if (!RegularFile::append(file, text + '\n', error))
        Log::error("analytics: cannot append the event \"" + name + "\" to " + file.string() + " (" + error +
                   "); the event is not stored");
}

} // namespace engine::analytics
