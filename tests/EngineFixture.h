#pragma once
#include "TempFolder.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A fresh engine over the test scenes folder (tests/fixtures/Scenes) and a data folder of its own,
// driven frame by frame at 60 fps.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 60.0;

    void SetUp() override { startEngine(); }
    void TearDown() override { engine_.reset(); }

    // Ends the current engine and starts a new one over the same folders, as a new launch would.
    void startEngine() {
        engine_.reset();
        engine::EngineOptions o;
        o.dataDir = dataDir;
        o.assetsDir = assetsDir();
        o.seed = 7;
        o.logEchoLevel = engine::LogLevel::Warning;
        o.serviceDelaysInRunTime = serviceDelaysInRunTime;
        engine_ = std::make_unique<engine::Engine>(o);
    }
    // The assets the engine reads scenes from; the game's fixtures use the real ones.
    virtual std::filesystem::path assetsDir() const { return PARKOUR_TEST_FIXTURES; }

    void frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i)
            engine_->frame(dt);
    }
    // Frames until `seconds` of real time have passed.
    void runFor(double seconds, double dt = kDt) {
        const double end = engine::Time::realtimeSinceStartup() + seconds - 1e-9;
        while (engine::Time::realtimeSinceStartup() < end)
            engine_->frame(dt);
    }
    static std::string fixture(const std::string& name) {
        return std::string(PARKOUR_TEST_FIXTURES) + "/" + name;
    }

    // The outside services' delays count the run's own time (frames advance them), as in headless runs.
    bool serviceDelaysInRunTime = true;
    TempFolder data_{"parkour-test"};
    std::filesystem::path dataDir = data_.path();
    std::unique_ptr<engine::Engine> engine_;
};
