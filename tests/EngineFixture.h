#pragma once
#include "engine/app/EngineSystems.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A clean world over the test scenes folder (tests/fixtures/Scenes), driven frame by frame at 60 fps.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 60.0;

    void SetUp() override {
        engine::installEngineSystems();
        engine::World::get().reset();
        engine::Input::reset();
        engine::Input::setScreenSize(1280, 720);
        engine::SceneManager::reset();
        engine::SceneManager::setAssetsDir(PARKOUR_TEST_FIXTURES);
        engine::Log::clear();
        engine::Log::setEchoLevel(engine::LogLevel::Warning);
        engine::Random::seed(7);
    }
    void TearDown() override {
        engine::World::get().reset();
        engine::SceneManager::reset();
        engine::SceneManager::setAssetsDir({});
    }

    void frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i)
            engine::World::get().frame(dt);
    }
    // Frames until `seconds` of real time have passed.
    void runFor(double seconds, double dt = kDt) {
        const double end = engine::Time::realtimeSinceStartup() + seconds - 1e-9;
        while (engine::Time::realtimeSinceStartup() < end)
            engine::World::get().frame(dt);
    }
    static std::string fixture(const std::string& name) {
        return std::string(PARKOUR_TEST_FIXTURES) + "/" + name;
    }
};
