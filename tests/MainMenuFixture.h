#pragma once
#include "GameScenesFixture.h"

#include "QV_AllData/QV_GameMenu.h"
#include "QV_AllData/StoredKeys.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <chrono>

// The main menu scene over a fresh store, with the device clock fixed at kT0 (local time as the
// machine's time zone gives it).
class MainMenuFixture : public GameScenesFixture {
protected:
    static inline const std::chrono::system_clock::time_point kT0 =
        std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours(12);

    void SetUp() override {
        GameScenesFixture::SetUp();
        engine::Device::setClockOverride(kT0);
    }

    // A player who finished the first run and claimed today's reward: the menu opens plainly.
    static void returningPlayer() {
        engine::Settings::setInt(StoredKeys::oneTime, 1);
        engine::Settings::setInt(StoredKeys::LastReward, 1);
        engine::Settings::setString(StoredKeys::LastRewardTime, "2024-03-05T11:00:00.0000000+00:00");
    }
    void loadMenu() {
        load("QV_GameMenu");
        frames(2);
    }
    static QV_GameMenu& menu() { return *QV_GameMenu::instance; }
    static std::string textOf(const std::string& path) {
        return at(path)->getComponent<engine::Text>()->text;
    }
    static bool interactable(const std::string& path) {
        return at(path)->getComponent<engine::Button>()->interactable;
    }
};
