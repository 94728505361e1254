#pragma once
#include "EngineFixture.h"

#include "AdPkg/AdsManager.h"
#include "Brask/AdCountdown.h"

#include "engine/ads/AdDisplay.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/ConsentInformation.h"
#include "engine/analytics/Analytics.h"
#include "engine/analytics/App.h"
#include "engine/analytics/RemoteConfig.h"
#include "engine/core/Device.h"
#include "engine/core/Object.h"
#include "engine/core/Settings.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The game's real templates over a temporary data folder (settings, ads-network.json,
// remote-config.json, analytics.jsonl). Every frame is followed by the SDK's answers, so a request
// made in one frame is delivered at the start of the next.
class AdsServiceFixture : public EngineFixture {
protected:
    std::filesystem::path assetsDir() const override { return PARKOUR_ASSETS_DIR; }

    void SetUp() override {
        EngineFixture::SetUp();
        dir = dataDir;
        engine::Device::setSystemMemoryMB(4096);
        engine::ads::AdNetwork::setReachabilityProbe(&engine::Device::internetReachable);
        network(fills(true, true, true, true));
    }
    void TearDown() override {
        engine::ads::AdNetwork::waitIdle();
        engine::analytics::RemoteConfig::defaultInstance().waitIdle();
        EngineFixture::TearDown();
    }

    // A network that answers at once; each format fills or fails with "No fill.".
    static std::string fills(bool appOpen, bool banner, bool interstitial, bool rewarded) {
        auto format = [](const char* key, bool fill) {
            return std::string("\"") + key + "\": {\"latency\": 0, \"fill\": " + (fill ? "true" : "false") +
                   "}";
        };
        return std::string("{")
            .append(format("appOpen", appOpen))
            .append(", ")
            .append(format("banner", banner))
            .append(", ")
            .append(format("interstitial", interstitial))
            .append(", ")
            .append(format("rewarded", rewarded))
            .append("}");
    }
    void network(const std::string& text) {
        std::ofstream(dir / "ads-network.json") << text;
        engine::ads::AdNetwork::configure(dir);
    }
    void remote(const std::string& text) { std::ofstream(dir / "remote-config.json") << text; }

    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            engine::ads::AdNetwork::waitIdle();
            engine::analytics::RemoteConfig::defaultInstance().waitIdle();
        }
    }
    // After a call from the test itself: lets its request be answered, then delivers the answer.
    void settle() {
        engine::ads::AdNetwork::waitIdle();
        step();
    }
    void advance(double seconds) { step(static_cast<int>(std::lround(seconds / kDt))); }
    // Frames until the game clock reaches `t` (seconds since the scene started). A full-screen ad holds
    // the game clock: with `closeAds` each is closed as soon as its close control comes, as a player
    // would; without, the wait ends when one shows.
    void until(double t, bool closeAds = false) {
        while (engine::Time::timePrecise() < startTime + t) {
            if (const auto shown = engine::ads::AdDisplay::current()) {
                if (!closeAds) return;
                if (shown->closeAvailable) engine::ads::AdDisplay::close();
            }
            step();
        }
    }

    // Loads a test scene that places the game's templates; `before` runs after the objects were
    // created and before their start.
    AdsManager& load(const std::string& scene = "AdsServiceScene.json",
                     const std::function<void(AdsManager&)>& before = {}) {
        engine::SceneManager::loadSceneNow(fixture("Scenes/" + scene));
        EXPECT_TRUE(AdsManager::instance);
        if (before) before(*AdsManager::instance);
        step();
        startTime = engine::Time::timePrecise();
        return *AdsManager::instance;
    }

    // Closes the full-screen ad on screen as soon as its close control comes, as a player would.
    void closeShownAd() {
        for (int i = 0; i < 1000 && !engine::ads::AdDisplay::close(); ++i)
            step();
        step(2);
    }

    // Frames until the rewarded ad on screen has earned its reward (the SDK's callback is then sent).
    void watchRewardedToTheEnd() {
        for (int i = 0; i < 1000; ++i) {
            auto shown = engine::ads::AdDisplay::current();
            if (shown && shown->rewardEarned) return;
            frames(1);
        }
        ADD_FAILURE() << "no rewarded ad reached its end";
    }

    std::vector<std::string> loggedEvents() const {
        std::vector<std::string> names;
        std::ifstream in(dir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            names.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
        return names;
    }

    std::filesystem::path dir;
    double startTime = 0;
};

// A component that owns grants in tests.
class GrantOwner : public engine::Behaviour {
public:
    int grants = 0;
};
