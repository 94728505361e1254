// The game's class statics belong to the running engine: a new engine starts from their first values
// and with no subscriber, and the engine it took over from finds its own again.
#include "TempFolder.h"

#include "Brask/AdCountdown.h"
#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/ReadyNextScene.h"
#include "QV_AllData/SequentialObjectActivator.h"
#include "Scripts/Swipe/SwipeManager.h"
#include "Tovin_Characters/Increase_Text.h"
#include "engine/app/Engine.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

struct Static {
    const char* name;
    std::function<void()> change;
    std::function<bool()> first; // holds its first value (or has no subscriber)
};

int heard = 0;
void hear(float) {
    ++heard;
}
void hearCash() {
    ++heard;
}

} // namespace

TEST(GameStateTest, EachEngineHoldsItsOwnGameStatics) {
    const Static statics[] = {
        {"AdCountdown::missionFailed", [] { AdCountdown::missionFailed = true; },
         [] { return !AdCountdown::missionFailed; }},
        {"AdCountdown::counter", [] { AdCountdown::counter -= 30.0f; },
         [] { return AdCountdown::counter == 40.0f; }},
        {"ReadyNextScene::NAME_Of_Scene", [] { ReadyNextScene::NAME_Of_Scene = "QV_PlayGame"; },
         [] { return ReadyNextScene::NAME_Of_Scene->empty(); }},
        {"SequentialObjectActivator::isActive", [] { SequentialObjectActivator::isActive = false; },
         [] { return SequentialObjectActivator::isActive == true; }},
        {"Increase_Text::score", [] { ++Increase_Text::score; }, [] { return Increase_Text::score == 0; }},
        {"QV_HiddenData CurrentMission", [] { QV_HiddenData::instance.CurrentMission = 4; },
         [] { return QV_HiddenData::instance.CurrentMission == 1; }},
        {"QV_HiddenData CurrentPlayer", [] { QV_HiddenData::instance.CurrentPlayer = 0; },
         [] { return QV_HiddenData::instance.CurrentPlayer == 2; }},
        {"QV_HiddenData::allCashUpdate", [] { QV_HiddenData::allCashUpdate.add(&hearCash); },
         [] { return QV_HiddenData::allCashUpdate.count() == 0; }},
        {"SwipeManager::OnSwipeUp", [] { SwipeManager::OnSwipeUp.add(&hear); },
         [] { return SwipeManager::OnSwipeUp.count() == 0; }},
    };
    TempFolder data("game-state");
    EngineOptions o;
    o.dataDir = data.path();
    o.logEchoLevel = LogLevel::Error;
    Engine first(o);
    for (const Static& s : statics) {
        EXPECT_TRUE(s.first()) << s.name;
        s.change();
        EXPECT_FALSE(s.first()) << s.name;
    }
    {
        Engine second(o);
        for (const Static& s : statics)
            EXPECT_TRUE(s.first()) << s.name << " in a new engine";
        heard = 0;
        SwipeManager::OnSwipeUp.raise(1.0f);
        QV_HiddenData::allCashUpdate.raise();
        EXPECT_EQ(heard, 0) << "the first engine's subscribers heard the second's events";
    }
    for (const Static& s : statics)
        EXPECT_FALSE(s.first()) << s.name << " back in the first engine";
    SwipeManager::OnSwipeUp.raise(1.0f);
    EXPECT_EQ(heard, 1);
}
