#pragma once
#include "engine/ads/CallbackWorker.h"
#include "engine/analytics/Task.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace engine::analytics {

// The remote-config stand-in. A fetch reads remote-config.json in the app's data folder, a JSON object
// of keys and values, after a short delay; activation makes the fetched values the ones read.
// A failed fetch keeps every value fetched or activated before.
class RemoteConfig {
public:
    static constexpr double kFetchDelaySeconds = 0.2; // real seconds

    // The current engine's.
    static RemoteConfig& defaultInstance();

    // Fetches unless the last successful fetch is younger than cacheExpirationSeconds (0: always).
    // The task ends true when values were read, false when the cached ones still serve; it faults
    // when the file is missing or damaged (both logged).
    Task<bool> fetchAsync(double cacheExpirationSeconds);
    // Ends true when fetched values were made active, false when there were none new.
    Task<bool> activateAsync();
    // The active value's boolean reading: JSON true or the text "true"; anything else, and a missing
    // key, is false.
    bool getBoolean(const std::string& key) const;

    // For tests: waits until no fetch is pending; forgets every fetched and active value.
    void waitIdle();
    void reset();

private:
    friend class AnalyticsService;
    using Values = std::map<std::string, std::string>;
    RemoteConfig() : worker_("remote config") {}
    void fetchNow(Task<bool> task);

    mutable std::mutex mutex_;
    Values active_;
    std::optional<Values> fetched_;
    std::optional<std::chrono::steady_clock::time_point> lastFetch_;
    ads::CallbackWorker worker_; // last, so that it stops before the values go
};

} // namespace engine::analytics
