// The game held behind a full-screen ad, in the real scenes: the game hears of the pause when the ad
// shows, and what a grant starts while its ad is still on screen moves only once the ad is closed.
#include "RosterFixture.h"

#include "QV_AllData/StoredKeys.h"
#include "Scripts/PlayerScript.h"
#include "_FortuneWheel/Scripts/FortuneWheel.h"
#include "_FortuneWheel/Scripts/FortuneWheelConfig.h"

#include "engine/core/Settings.h"
#include "engine/core/Time.h"

using namespace engine;
using ads::AdDisplay;
using Talmereth::FortuneWheel;

namespace {

class AdHoldTest : public RosterFixture {
protected:
    void SetUp() override {
        RosterFixture::SetUp();
        returningPlayer();
    }
    // Frames until the rewarded ad on screen has earned its reward, then until its grant has run; the
    // ad stays on screen.
    void watchToTheEnd() {
        for (int i = 0; i < 1000; ++i) {
            const auto shown = AdDisplay::current();
            if (shown && shown->rewardEarned) break;
            step();
        }
        step(2);
        ASSERT_TRUE(AdDisplay::current());
    }
};

// The character trial's grant sets time going again while its ad still shows: the race waits behind
// the ad and runs on from its close.
TEST_F(AdHoldTest, TheTrialRaceRunsOnlyOnceItsAdIsClosed) {
    withAds();
    open("QV_PlayGame", 3.5);
    press("Canvas/StartScreen/StartButton");
    advance(1.0);
    ASSERT_TRUE(PlayerScript::instance);
    PlayerScript& runner = *PlayerScript::instance;
    runner.transform().setPosition(at("Course/Pieces/TrialPoint1")->transform().position());
    step(3);
    ASSERT_TRUE(on("Canvas/TryPanel"));
    ASSERT_EQ(Time::timeScale(), 0.0f);

    press("Canvas/TryPanel/Box/Watch");
    ASSERT_TRUE(AdDisplay::current());
    watchToTheEnd();
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the trial was granted";
    EXPECT_FALSE(on("Canvas/TryPanel"));
    const glm::vec3 held = runner.transform().position();
    const double gameTime = Time::timePrecise();
    advance(2.0);
    EXPECT_EQ(runner.transform().position(), held);
    EXPECT_EQ(Time::timePrecise(), gameTime);

    ASSERT_TRUE(AdDisplay::close());
    step(2);
    advance(1.0);
    EXPECT_GT(runner.transform().position().z, held.z + 3.0f) << "the race runs on after the close";
}

// A paid spin's grant starts the wheel while its ad still shows: the wheel stands behind the ad and
// turns from its close. The wheel hears of the pause when the ad shows (it stores its count then).
TEST_F(AdHoldTest, TheWheelTurnsOnlyOnceItsAdIsClosed) {
    withAds();
    open("QV_GameMenu", 3.5);
    press("Canvas/WheelButton");
    auto& wheel = *at("PrizeWheel")->getComponent<FortuneWheel>();
    press("Canvas/SpinWheel/Spin");
    ASSERT_TRUE(on("AdsService/ConfirmPanel"));
    ASSERT_FALSE(Settings::hasKey(FortuneWheel::COINS_COUNT));
    press("AdsService/ConfirmPanel/Box/Yes");
    ASSERT_TRUE(AdDisplay::current());
    step();
    EXPECT_TRUE(Settings::hasKey(FortuneWheel::COINS_COUNT)) << "the pause was reported";

    watchToTheEnd();
    EXPECT_TRUE(wheel.spinning) << "the spin was granted";
    const float angle = wheel.angle();
    advance(2.0);
    EXPECT_EQ(wheel.angle(), angle);

    ASSERT_TRUE(AdDisplay::close());
    step(2);
    advance(0.5);
    EXPECT_NE(wheel.angle(), angle) << "the wheel turns after the close";
}

} // namespace
