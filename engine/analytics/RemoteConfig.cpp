/*
 * Moves config values through two stages: a fetch parses the file on the worker into a pending
 * set, and activation makes that set the one getBoolean reads. The mutex guards both sets and the
 * time of the last successful fetch, which callers and the worker share.
 */
#include "engine/analytics/RemoteConfig.h"

#include "engine/analytics/AnalyticsService.h"
#include "engine/analytics/App.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace engine::analytics {

RemoteConfig& RemoteConfig::defaultInstance() {
    return AnalyticsService::current().remoteConfig;
}

Task<bool> RemoteConfig::fetchAsync(double cacheExpirationSeconds) {
    Task<bool> task;
    {
        std::lock_guard lock(mutex_);
        auto now = std::chrono::steady_clock::now();
        // With an expiration of 60, a fetch that succeeded 10 seconds ago ends the task with
        // false; with 0 no age is below the limit, so the file is read again.
        if (lastFetch_ && std::chrono::duration<double>(now - *lastFetch_).count() < cacheExpirationSeconds) {
            task.succeed(false);
            return task;
        }
    }
    // The captured copy shares its state with the returned task, so ending it on the worker ends
    // the caller's too.
    worker_.post(kFetchDelaySeconds, [this, task] { fetchNow(task); });
    return task;
}

void RemoteConfig::fetchNow(Task<bool> task) {
    std::filesystem::path file = App::dataDir() / "remote-config.json";
    // Leaves the stored values and lastFetch_ alone, so a failure does not count as a fresh fetch.
    auto fail = [&](LogLevel level, const std::string& why) {
        std::string text = "remote config: " + file.string() + " " + why;
        Log::write(level, text);
        task.fail(text);
    };
    std::error_code ec;
    if (App::dataDir().empty() || !std::filesystem::exists(file, ec))
        return fail(LogLevel::Warning, "is missing");
    nlohmann::json root;
    std::string error;
    bool unreadable = false;
    if (!JsonFile::read(file, root, error, false, &unreadable))
        return fail(LogLevel::Error, (unreadable ? "cannot be read (" : "is damaged (") + error + ")");
    if (!root.is_object()) return fail(LogLevel::Error, "is damaged (it must hold a JSON object)");

    Values values;
    // Strings are stored bare and other values as their JSON text, so true and "true" both read as
    // true, while 1 is stored as 1 and reads as false.
    for (const auto& [key, value] : root.items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    {
        std::lock_guard lock(mutex_);
        fetched_ = std::move(values);
        lastFetch_ = std::chrono::steady_clock::now();
    }
    task.succeed(true);
}

Task<bool> RemoteConfig::activateAsync() {
    bool activated = false;
    {
        std::lock_guard lock(mutex_);
        if (fetched_) {
            active_ = std::move(*fetched_);
            // A moved-from optional still holds a value; without the reset a second activation
            // would install the emptied map and report true.
            fetched_.reset();
            activated = true;
        }
    }
    Task<bool> task;
    task.succeed(activated);
    return task;
}

bool RemoteConfig::getBoolean(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = active_.find(key);
    return it != active_.end() && it->second == "true";
}

void RemoteConfig::waitIdle() {
    worker_.waitIdle();
}

// A fetch still pending would store its values after this, so call waitIdle first to end with
// nothing held.
void RemoteConfig::reset() {
    std::lock_guard lock(mutex_);
    active_.clear();
    fetched_.reset();
    lastFetch_.reset();
}

} // namespace engine::analytics
