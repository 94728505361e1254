#include "engine/analytics/App.h"

#include "engine/analytics/AnalyticsService.h"
#include "engine/core/Systems.h"

#include <mutex>

namespace engine::analytics {

namespace {
AnalyticsService& state() {
    return AnalyticsService::current();
}
} // namespace

AnalyticsService& AnalyticsService::current() {
    return Systems::get<AnalyticsService>();
}

App& App::defaultInstance() {
    static App app;
    return app;
}

void App::configure(const std::filesystem::path& dataDir) {
    AnalyticsService& s = state();
    std::lock_guard lock(s.mutex);
    s.dataDir = dataDir;
}

std::filesystem::path App::dataDir() {
    AnalyticsService& s = state();
    std::lock_guard lock(s.mutex);
    // Copied while the lock is held, so a later configure does not change what the caller got.
    return s.dataDir;
}

void App::setDependencyStatus(DependencyStatus status) {
    AnalyticsService& s = state();
    std::lock_guard lock(s.mutex);
    s.status = status;
}

Task<App::DependencyStatus> App::checkAndFixDependencies() {
    DependencyStatus status;
    {
        AnalyticsService& s = state();
        std::lock_guard lock(s.mutex);
        status = s.status;
    }
    Task<DependencyStatus> task;
    // The task has ended before it is returned; a continuation added to it is still queued for the
    // main thread, not run at once.
    task.succeed(status);
    return task;
}

} // namespace engine::analytics
