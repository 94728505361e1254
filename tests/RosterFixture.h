#pragma once
#include "MainMenuFixture.h"

#include "AdPkg/AdsManager.h"
#include "QV_AllData/QV_SelectBirds.h"
#include "QV_AllData/QV_SelectPlayers.h"
#include "engine/ads/AdDisplay.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The game's scenes over a fresh store, with the ads service of the splash kept across the loads when
// asked for (withAds) and an ad network that answers at once.
class RosterFixture : public MainMenuFixture {
protected:
    void TearDown() override {
        engine::ads::AdNetwork::waitIdle();
        MainMenuFixture::TearDown();
    }

    // A new launch over an empty store, at the fixture's time.
    void restart() {
        startEngine();
        engine::Settings::deleteAll();
        engine::Device::setClockOverride(kT0);
    }
    // Each format fills or fails at once.
    void withAds(bool rewarded = true, bool interstitial = true) {
        const auto format = [](const char* key, bool fill) {
            return std::string("\"")
                .append(key)
                .append("\": {\"latency\": 0, \"fill\": ")
                .append(fill ? "true" : "false")
                .append("}");
        };
        std::ofstream(dataDir / "ads-network.json") << std::string("{")
                                                           .append(format("appOpen", false))
                                                           .append(", ")
                                                           .append(format("banner", true))
                                                           .append(", ")
                                                           .append(format("interstitial", interstitial))
                                                           .append(", ")
                                                           .append(format("rewarded", rewarded))
                                                           .append("}");
        engine::ads::AdNetwork::configure(dataDir);
        load("QV_SplashScene");
        step();
        ASSERT_TRUE(AdsManager::instance);
    }
    // Frames, each followed by the ad network's answers.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            engine::ads::AdNetwork::waitIdle();
        }
    }
    void advance(double seconds) { step(static_cast<int>(seconds / kDt + 0.5)); }
    // Loads a scene and lets the kept ads service load its ads (the rewarded one comes 3 s after it starts).
    void open(const std::string& scene, double settle = 0.0) {
        load(scene);
        step(2);
        if (settle > 0) advance(settle);
    }
    // Says yes on the ads service's confirm panel, watches the rewarded ad to its end and closes it.
    void acceptAndWatch() {
        press("AdsService/ConfirmPanel/Box/Yes");
        for (int i = 0; i < 1000; ++i) {
            const auto shown = engine::ads::AdDisplay::current();
            if (shown && shown->rewardEarned) break;
            step();
        }
        engine::ads::AdDisplay::close();
        step(2);
    }
    std::vector<std::string> loggedEvents() const {
        std::vector<std::string> names;
        std::ifstream in(dataDir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            names.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
        return names;
    }
    static bool purchased(const std::string& key) { return engine::Settings::getString(key) == "Purchased"; }
    static float fillOf(const std::string& path) {
        return at(path)->getComponent<engine::Image>()->fillAmount;
    }
};
