#include "engine/analytics/App.h"

#include <mutex>

namespace engine::analytics {

namespace {

struct State {
    std::mutex mutex;
    std::filesystem::path dataDir;
    App::DependencyStatus status = App::DependencyStatus::Available;
};

State& state() {
    static State s;
    return s;
}

} // namespace

App& App::defaultInstance() {
    static App app;
    return app;
}

void App::configure(const std::filesystem::path& dataDir) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.dataDir = dataDir;
}

std::filesystem::path App::dataDir() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.dataDir;
}

void App::setDependencyStatus(DependencyStatus status) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.status = status;
}

Task<App::DependencyStatus> App::checkAndFixDependencies() {
    DependencyStatus status;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        status = s.status;
    }
    Task<DependencyStatus> task;
    task.succeed(status);
    return task;
}

} // namespace engine::analytics
