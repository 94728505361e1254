#pragma once
#include "engine/analytics/App.h"
#include "engine/analytics/RemoteConfig.h"

#include <atomic>
#include <filesystem>
#include <mutex>

namespace engine::analytics {

// An engine's analytics and remote-config stand-in: the data folder its files live in, the dependency
// answer, whether events are collected, and the remote config with its worker (read through App,
// Analytics and RemoteConfig).
class AnalyticsService {
public:
    static AnalyticsService& current();

    std::mutex mutex;
    std::filesystem::path dataDir;
    App::DependencyStatus status = App::DependencyStatus::Available;
    std::atomic<bool> collectionEnabled{true};
    std::mutex fileMutex; // one event line at a time
    RemoteConfig remoteConfig;
};

} // namespace engine::analytics
