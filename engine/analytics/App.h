#pragma once
#include "engine/analytics/Task.h"

#include <filesystem>
#include <string>

namespace engine::analytics {

// The application of the analytics and remote-config stand-in: its data folder (where analytics.jsonl
// and remote-config.json live) and its dependency check.
class App {
public:
    enum class DependencyStatus { Available, Unavailable };

    static App& defaultInstance();
    const std::string& name() const { return name_; }

    static void configure(const std::filesystem::path& dataDir);
    static std::filesystem::path dataDir();

    // What the next dependency checks report; Available unless set.
    static void setDependencyStatus(DependencyStatus status);
    // Ends with the dependency status; its continuations run in the next frame.
    static Task<DependencyStatus> checkAndFixDependencies();

private:
    App() = default;
    std::string name_ = "default";
};

} // namespace engine::analytics
