#include "MissionFixture.h"

#include "TestComponents.h"
#include "engine/core/Ops.h"

#include "QV_AllData/CallMissionFail.h"
#include "QV_AllData/CheckpointRunner.h"
#include "QV_AllData/MissionFailed.h"
#include "QV_AllData/QV_GameManger.h"
#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/QV_MangeMusic.h"
#include "QV_AllData/ReadyNextScene.h"
#include "QV_AllData/SequentialObjectActivator.h"
#include "QV_AllData/StoredKeys.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ops.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;
using ads::AdDisplay;

namespace {

class MissionManagerTest : public MissionFixture {
protected:
    // This overload hides the base's two-argument play, so the base must be named here or the call
    // would not compile.
    QV_GameManger& play(int index) { return MissionFixture::play("MissionScene.json", index); }
    // Every object these tests look at is in the scene.
    static bool on(const std::string& path) {
        // Without this check a misspelt path would read as inactive and let an EXPECT_FALSE pass.
        // Objects that the manager destroys are therefore looked up with findPath directly.
        EXPECT_NE(Object::findPath(path), nullptr) << path;
        return MissionFixture::on(path);
    }
    // The event object and its Recorder must be in the loaded scene, as neither is checked for
    // null.
    static int ticks(const std::string& events) {
        return Object::findPath("Events/" + events)->getComponent<Recorder>()->count;
    }
    // Looked up at each call, so it finds the runner of the scene loaded last.
    static MissionRunnerStub& runner() {
        return *Object::findPath("Runner")->getComponent<MissionRunnerStub>();
    }
    // Puts the runner into the first mission's fail zone and lets the contact be reported.
    void touchFailZone() {
        // Moving the runner reports nothing by itself; the contact is noticed in the frames that
        // follow.
        runner().transform().setPosition({0, 0.9f, 20});
        step(3);
    }
};

TEST_F(MissionManagerTest, StartShowsTheChosenMissionOnlyWithItsLevelAndCountdown) {
    // Mission indexes count from 0 but names and labels from 1, so index 1 is "M2" and "LEVEL 2".
    QV_GameManger& manager = play(1);
    step();
    EXPECT_TRUE(on("Missions/M2"));
    EXPECT_EQ(Object::findPath("Missions/M1"), nullptr) << "the other missions are destroyed";
    EXPECT_EQ(Object::findPath("Missions/M3"), nullptr);
    EXPECT_EQ(text("Canvas/Level"), "LEVEL 2");
    EXPECT_TRUE(on("Canvas/Timer"));
    EXPECT_FLOAT_EQ(manager.MissionTime, 90.0f);
    EXPECT_EQ(ticks("Start"), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(manager.player.get(), &runner());
    EXPECT_FLOAT_EQ(Object::findPath("GameplaySound")->getComponent<AudioSource>()->volume, 0.1f);
    EXPECT_TRUE(on("Music/Menu")) << "the music player plays its menu music";

    manager.GameObjective();
    EXPECT_FALSE(on("Canvas/Objective")) << "a mission without an objective shows no objective panel";
}

TEST_F(MissionManagerTest, ObjectiveOfAMissionWithoutCountdown) {
    QV_GameManger& manager = play(0);
    EXPECT_FALSE(on("Canvas/Timer"));
    manager.GameObjective();
    EXPECT_TRUE(on("Canvas/Objective"));
    EXPECT_EQ(text("Canvas/Objective/Text"), "Reach the flag");
}

// The banner of a mission's end shows where the objective was: an objective still up goes.
TEST_F(MissionManagerTest, TheEndsBannerTakesTheObjectivesPlace) {
    const std::pair<const char*, const char*> ends[] = {{"DoMissionFail", "Canvas/LoseText"},
                                                        {"MissionAccomplishd", "Canvas/WinText"}};
    for (const auto& [op, banner] : ends) {
        QV_GameManger& manager = play(0);
        manager.GameObjective();
        ASSERT_TRUE(on("Canvas/Objective")) << op;
        ASSERT_TRUE(Ops::call(manager, op)) << op;
        EXPECT_FALSE(on("Canvas/Objective")) << op;
        EXPECT_TRUE(on(banner)) << op;
    }
}

TEST_F(MissionManagerTest, AMissionIndexOutsideTheSceneIsAnErrorAndPlaysTheFirstMission) {
    // The scene's valid indexes are 0 to 2, so 3 is the first one past the end and -1 the first
    // one below. The fallback also writes 0 back to CurrentMission, so that later steps such as
    // the unlock work with the mission really played.
    for (int index : {3, 7, -1}) {
        Log::clear();
        play(index);
        step();
        EXPECT_TRUE(
            Log::contains(std::string("mission index ").append(std::to_string(index)).append(" is outside")))
            << index;
        EXPECT_EQ(QV_HiddenData::instance.CurrentMission, 0) << index;
        EXPECT_TRUE(on("Missions/M1")) << index;
        EXPECT_EQ(text("Canvas/Level"), "LEVEL 1") << index;
    }
}

TEST_F(MissionManagerTest, CountdownTicksTurnsRedAndLosesOnceAtZero) {
    QV_GameManger& manager = play(1);
    step();
    EXPECT_EQ(text("Canvas/Timer/Text"), "01:30") << "the whole time shows before the first tick";
    manager.StartTimer();
    advance(1.0);
    EXPECT_EQ(text("Canvas/Timer/Text"), "01:29");
    Text& timer = *Object::findPath("Canvas/Timer/Text")->getComponent<Text>();
    until(74.5);
    EXPECT_EQ(text("Canvas/Timer/Text"), "00:16");
    EXPECT_FLOAT_EQ(timer.color.g, 1.0f);
    until(75.5);
    EXPECT_EQ(text("Canvas/Timer/Text"), "00:15");
    EXPECT_EQ(timer.color, (Color{1, 0, 0, 1}));

    manager.gamePause();
    advance(5.0);
    EXPECT_EQ(text("Canvas/Timer/Text"), "00:15") << "paused play stops the countdown";
    ASSERT_TRUE(AdDisplay::current()) << "the pause's interstitial";
    closeShownAd();
    manager.resume();

    advance(14.3);
    EXPECT_EQ(ticks("Lose"), 0);
    advance(1.0);
    EXPECT_EQ(text("Canvas/Timer/Text"), "00:00");
    EXPECT_EQ(ticks("Lose"), 1);
    EXPECT_TRUE(on("Canvas/LoseText"));
    advance(1.1);
    EXPECT_FALSE(on("Canvas/LoseText"));
    EXPECT_TRUE(on("Canvas/Lose"));
    advance(5.0);
    EXPECT_EQ(ticks("Lose"), 1) << "the lose fires once";
    EXPECT_FALSE(SequentialObjectActivator::isActive);
}

TEST_F(MissionManagerTest, AccomplishedMissionStopsTheCountdown) {
    QV_GameManger& manager = play(1);
    manager.StartTimer();
    until(85.5);
    manager.MissionAccomplishd();
    until(100.0, true);
    EXPECT_EQ(ticks("Lose"), 0);
    EXPECT_FALSE(on("Canvas/LoseText"));
    EXPECT_FALSE(on("Canvas/Lose"));
    EXPECT_TRUE(on("Canvas/Win"));
}

TEST_F(MissionManagerTest, AccomplishCreditsTheRewardsOnceAndOpensTheNextLevel) {
    // The first mission pays 50 coins and 2 gems, so the balance must end at 100 + 50 = 150; a
    // second credit would make it 200.
    QV_HiddenData::instance.setCoins(100);
    QV_GameManger& manager = play(0);
    int coinEvents = 0;
    // The listener holds a reference to the local coinEvents, so it must be removed before the
    // test returns, or a later cash update would write to a variable that is gone.
    QV_HiddenData::allCashUpdate.add(this, [&] { ++coinEvents; });
    manager.MissionAccomplishd();
    manager.MissionAccomplishd(); // a second finish report changes nothing
    QV_HiddenData::allCashUpdate.remove(this);
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 150);
    EXPECT_EQ(QV_HiddenData::instance.Gems(), 2);
    EXPECT_EQ(coinEvents, 1);
    EXPECT_EQ(QV_HiddenData::instance.Mission(), 2);
    EXPECT_TRUE(manager.boolcomplete);
    EXPECT_EQ(ticks("Win"), 1);
    EXPECT_EQ(text("Canvas/Win/Coins/Amount"), "50");
    EXPECT_EQ(text("Canvas/Win/Gems/Amount"), "2");
    EXPECT_TRUE(on("Canvas/WinText"));
    EXPECT_FALSE(on("Canvas/Win"));
    // The win text stands alone for about a second before the panel replaces it, which is why
    // tests that look at the panel advance 1.1 s first.
    advance(1.1);
    EXPECT_FALSE(on("Canvas/WinText"));
    EXPECT_TRUE(on("Canvas/Win"));
    EXPECT_FALSE(SequentialObjectActivator::isActive);
}

// The stored level counts from 1 and the mission index from 0, so the highest open mission of
// level 2 has index 1.
struct UnlockCase {
    int level;   // stored "Level" before
    int mission; // CurrentMission
    int after;
};

// Level 1 with mission 0 finishes the highest open mission and opens 2. Level 3 with mission 0 is
// a replay and changes nothing, and level 3 with mission 2 has no mission after it. A stored 50
// lies beyond this scene and must not be lowered to fit it.
TEST_F(MissionManagerTest, NextLevelOpensOnlyAfterTheHighestOpenOneAndNeverPastTheLast) {
    // The scene plays three missions.
    const UnlockCase cases[] = {{1, 0, 2}, {2, 1, 3}, {3, 0, 3}, {3, 2, 3}, {50, 2, 50}};
    for (const UnlockCase& c : cases) {
        QV_HiddenData::instance.setMission(c.level);
        // The scene is loaded again for each case because a manager accepts only one accomplish
        // per mission.
        play(c.mission).MissionAccomplishd();
        EXPECT_EQ(QV_HiddenData::instance.Mission(), c.after)
            << "Level " << c.level << ", mission " << c.mission;
    }
}

TEST_F(MissionManagerTest, MissionWithoutRewardHidesItsRewardAndCreditsNothing) {
    QV_GameManger& manager = play(2);
    manager.MissionAccomplishd();
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 0);
    EXPECT_EQ(QV_HiddenData::instance.Gems(), 0);
    advance(1.1);
    EXPECT_TRUE(on("Canvas/Win"));
    EXPECT_FALSE(on("Canvas/Win/Coins"));
    EXPECT_FALSE(on("Canvas/Win/Gems"));
    EXPECT_FALSE(on("Canvas/Win/Double"));
    // The mission is accomplished by now, so it is the missing reward alone that keeps this from
    // paying.
    manager.doubleTheReward();
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 0);
}

TEST_F(MissionManagerTest, DoublingPaysTheRewardOnceMore) {
    QV_GameManger& manager = play(0);
    manager.doubleTheReward();
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 0) << "nothing to double before the mission is accomplished";
    manager.MissionAccomplishd();
    advance(1.1);
    // Called twice to show that doubling works once: 50 + 50 = 100 coins and 2 + 2 = 4 gems, where
    // a second payment would give 150 and 6.
    manager.doubleTheReward();
    manager.doubleTheReward();
    EXPECT_EQ(text("Canvas/Win/Coins/Amount"), "100");
    EXPECT_EQ(text("Canvas/Win/Gems/Amount"), "4");
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 100);
    EXPECT_EQ(QV_HiddenData::instance.Gems(), 4);
    EXPECT_FALSE(on("Canvas/Win/Double"));
}

// The double reward through its rewarded ad: once the reward is credited and the ad closed, the
// confirm panel is gone and time runs again, though the grant itself leaves the panels alone.
TEST_F(MissionManagerTest, DoubleRewardOfferEndsWithItsAd) {
    QV_GameManger& manager = play(0);
    advance(3.5); // the ads are loaded
    manager.MissionAccomplishd();
    advance(3.2); // the accomplish panel, and its interstitial 2 s of real time later
    ASSERT_TRUE(AdDisplay::current());
    advance(3.1);
    ASSERT_TRUE(AdDisplay::close());
    settle();
    ASSERT_EQ(QV_HiddenData::instance.Coins(), 50);

    manager.DoubleRewardOffer();
    ASSERT_TRUE(on("AdsService/ConfirmPanel"));
    ASSERT_FLOAT_EQ(Time::timeScale(), 0.0f);
    AdsManager::instance->ConFirmVideoAd(); // the panel's yes
    settle();
    watchRewardedToTheEnd();
    settle();
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 100);
    EXPECT_EQ(text("Canvas/Win/Coins/Amount"), "100");
    ASSERT_TRUE(AdDisplay::close());
    settle();
    EXPECT_FALSE(on("AdsService/ConfirmPanel"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MissionManagerTest, RewardLabelsMayBeMissing) {
    QV_GameManger& manager = play(0);
    manager.Game_Elements.MissionAccomplishReward = nullptr;
    manager.Game_Elements.MissionAccomplishGem = nullptr;
    manager.MissionAccomplishd();
    // The 100 coins below are 50 from the accomplish and 50 from the doubling; the gems stay at 0
    // through both.
    manager.doubleTheReward();
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 100) << "coins are paid without their label";
    EXPECT_EQ(QV_HiddenData::instance.Gems(), 0) << "gems are paid only where the panel shows them";
}

TEST_F(MissionManagerTest, FailZoneOffersTheReviveAndARewardedAdRevivesAtTheCheckpoint) {
    QV_GameManger& manager = play(0);
    advance(3.5); // the ads are loaded
    // The checkpoint stands at z 10, between the start at z 0 and the fail zone at z 20, so the
    // final position tells which of them the revive used.
    runner().checkpoint = Object::findPath("Missions/M1/Checkpoint");
    touchFailZone();
    EXPECT_TRUE(on("Canvas/Revive"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);

    manager.Revive();
    // Revive only asks for the ad. The runner moves and the clock starts again when the reward is
    // granted, not when the ad appears.
    settle();
    auto shown = AdDisplay::current();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->format, ads::AdFormat::Rewarded);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "the game waits for the reward";
    watchRewardedToTheEnd();
    step(3);
    EXPECT_FALSE(on("Canvas/Revive"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(runner().transform().position(), glm::vec3(0, 0.9f, 10));
    EXPECT_EQ(runner().resets, 1);
}

TEST_F(MissionManagerTest, ReviveBeforeAnyCheckpointGoesBackToTheStart) {
    // Only the last kind, the rewarded ad, stays unfilled, so the revive falls back to the
    // interstitial. This has to be set before the scene starts loading ads.
    network(fills(true, true, true, false));
    QV_GameManger& manager = play(0);
    advance(3.5);
    touchFailZone();
    ASSERT_TRUE(on("Canvas/Revive"));
    manager.Revive(); // no rewarded ad: the interstitial revives at once
    EXPECT_FALSE(on("Canvas/Revive"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // The stub's checkpoint is still null here, which sends the runner to where it started.
    EXPECT_EQ(runner().transform().position(), glm::vec3(0, 0.9f, 0));
    EXPECT_EQ(runner().resets, 1);
}

TEST_F(MissionManagerTest, ReviveWithNoAdShowsTheMessageAndKeepsTheOffer) {
    // Here the interstitial is unfilled as well, so there is nothing left to fall back to.
    network(fills(true, true, false, false));
    QV_GameManger& manager = play(0);
    advance(3.5);
    touchFailZone();
    manager.Revive();
    step();
    EXPECT_TRUE(on("AdsService/MessagePanel"));
    EXPECT_TRUE(on("Canvas/Revive"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(runner().resets, 0);
}

TEST_F(MissionManagerTest, RefusedReviveRunsTheFailFlow) {
    QV_GameManger& manager = play(0);
    touchFailZone();
    manager.NoRevive();
    Object::findPath("Canvas/Revive")->setActive(false);
    Object::findPath("Canvas/FailRelay")->setActive(true);
    EXPECT_TRUE(on("Canvas/Blood"));
    EXPECT_FALSE(on("Canvas/Hud"));
    // The lose follows the failure after about 3 s: 2.9 s is still too early and 2.9 + 0.2 = 3.1 s
    // is past it.
    advance(2.9);
    EXPECT_EQ(ticks("Lose"), 0);
    advance(0.2);
    EXPECT_EQ(ticks("Lose"), 1);
    EXPECT_TRUE(on("Canvas/LoseText"));
    EXPECT_EQ(manager.GAMEOVERCUBE.get(), Object::findPath("Missions/M1/FailZone"));
    advance(1.1);
    EXPECT_TRUE(on("Canvas/Lose"));

    // Win and lose exclude each other: whichever comes first settles the mission, so neither the
    // coins nor the stored level may change now.
    manager.MissionAccomplishd(); // a finish after the lose pays nothing
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 0);
    EXPECT_EQ(QV_HiddenData::instance.Mission(), 1);
}

// The revive panel's refuse button: its three bindings.
void refuse(QV_GameManger& manager) {
    manager.NoRevive();
    Object::findPath("Canvas/Revive")->setActive(false);
    Object::findPath("Canvas/FailRelay")->setActive(true);
}

TEST_F(MissionManagerTest, ARefusedOfferIsTheOnlyOneAndItsFailRunsOnce) {
    QV_GameManger& manager = play(0);
    touchFailZone();
    ASSERT_TRUE(on("Canvas/Revive"));
    refuse(manager);
    // The runner runs on during the wait and meets the fail zone again.
    runner().transform().setPosition({0, 0.9f, 0});
    step(3);
    touchFailZone();
    EXPECT_FALSE(on("Canvas/Revive")) << "one fail, one offer";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    manager.MissionAccomplishd(); // nor does the finish undo the refusal
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 0);
    EXPECT_FALSE(on("Canvas/WinText"));
    advance(2.8);
    EXPECT_EQ(ticks("Lose"), 0);
    advance(0.2);
    EXPECT_EQ(ticks("Lose"), 1);
    advance(1.1);
    EXPECT_TRUE(on("Canvas/Lose"));
    advance(5.0);
    EXPECT_EQ(ticks("Lose"), 1);
}

TEST_F(MissionManagerTest, AnAcceptedReviveCallsOffThePendingFail) {
    network(fills(true, true, true, false)); // the interstitial revives at once
    QV_GameManger& manager = play(0);
    advance(3.5);
    touchFailZone();
    refuse(manager);
    advance(1.0);
    // The offer comes back while the fail is pending (a binding shows it) and is accepted.
    Object::findPath("Canvas/Revive")->setActive(true);
    manager.Revive();
    closeShownAd();
    EXPECT_FALSE(on("Canvas/Revive"));
    EXPECT_EQ(runner().resets, 1);
    EXPECT_FALSE(on("Canvas/Blood"));
    EXPECT_TRUE(on("Canvas/Hud"));
    EXPECT_FALSE(on("Canvas/FailRelay"));
    advance(4.0);
    EXPECT_EQ(ticks("Lose"), 0) << "the revive called the fail off";
    EXPECT_FALSE(on("Canvas/LoseText"));

    // The next fall is a new fail with its own offer and its own full wait.
    touchFailZone();
    ASSERT_TRUE(on("Canvas/Revive"));
    refuse(manager);
    advance(2.9);
    EXPECT_EQ(ticks("Lose"), 0);
    advance(0.2);
    EXPECT_EQ(ticks("Lose"), 1);
}

TEST_F(MissionManagerTest, FailZoneIsSilentOnceTheMissionIsAccomplished) {
    QV_GameManger& manager = play(0);
    manager.MissionAccomplishd();
    // A hidden zone cannot be touched, so without this line the test would pass without reaching
    // the check it is about.
    Object::findPath("Missions/M1/FailZone")->setActive(true); // recorded and hidden by the accomplish
    touchFailZone();
    EXPECT_FALSE(on("Canvas/Revive"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MissionManagerTest, LateReviveGrantDoesNotReviveAnAccomplishedMission) {
    QV_GameManger& manager = play(0);
    advance(3.5);
    runner().checkpoint = Object::findPath("Missions/M1/Checkpoint");
    touchFailZone();
    manager.Revive();
    settle();
    ASSERT_TRUE(AdDisplay::current());
    advance(3.1);
    AdDisplay::close(); // closed early: no reward
    step(2);
    manager.NoRevive();
    Object::findPath("Canvas/Revive")->setActive(false);
    // z 30 is neither the checkpoint nor the start, so any revive would show as a change of
    // position.
    runner().transform().setPosition({0, 0.9f, 30});
    manager.MissionAccomplishd();
    // Calls the revive itself, as a reward arriving after the finish would.
    manager.DoRev();
    EXPECT_EQ(runner().resets, 0);
    EXPECT_EQ(runner().transform().position(), glm::vec3(0, 0.9f, 30));
}

struct NextCase {
    int level, mission;
    int lowest, highest; // the next mission lies in [lowest, highest]
};

TEST_F(MissionManagerTest, NextMovesOnOrDrawsAnOpenMissionAndReloadsThroughTheLoadingScreen) {
    const NextCase cases[] = {{2, 0, 1, 1}, {2, 1, 2, 2}, {3, 0, 0, 1}, {2, 2, 0, 1}, {5, 0, 0, 1}};
    for (const NextCase& c : cases) {
        QV_HiddenData::instance.setMission(c.level);
        ReadyNextScene::NAME_Of_Scene = "";
        QV_GameManger& manager = play(c.mission);
        manager.NextBtn();
        const int next = QV_HiddenData::instance.CurrentMission;
        EXPECT_GE(next, c.lowest) << "Level " << c.level << ", mission " << c.mission;
        EXPECT_LE(next, c.highest) << "Level " << c.level << ", mission " << c.mission;
        EXPECT_TRUE(on("Canvas/Loading"));
        EXPECT_EQ(ReadyNextScene::NAME_Of_Scene, SceneManager::activeSceneName());
        EXPECT_FALSE(SequentialObjectActivator::isActive);
    }
}

TEST_F(MissionManagerTest, RestartAndMenuLeaveAtNormalSpeed) {
    QV_GameManger& manager = play(1);
    // Both ways out are taken from a paused game, because a clock scale of 0 carried along would
    // leave the next scene standing still.
    manager.gamePause();
    manager.restart();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(QV_HiddenData::instance.CurrentMission, 1);
    EXPECT_EQ(ReadyNextScene::NAME_Of_Scene, SceneManager::activeSceneName());
    EXPECT_TRUE(on("Canvas/Loading"));

    play(1).gamePause();
    QV_GameManger::instance->Go_GameMenu();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(ReadyNextScene::NAME_Of_Scene, "QV_GameMenu");
    // The menu loads behind the loading screen over many frames. The limit of 600 turns a load
    // that never ends into a failed check instead of a hanging test.
    for (int i = 0; i < 600 && SceneManager::activeSceneName() != "QV_GameMenu"; ++i)
        step();
    EXPECT_EQ(SceneManager::activeSceneName(), "QV_GameMenu");
}

TEST_F(MissionManagerTest, PauseHoldsTheGameBehindThePauseMenuAndTheBanner) {
    QV_GameManger& manager = play(0);
    advance(1.5);
    manager.gamePause();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(on("Canvas/Pause"));
    EXPECT_TRUE(AdsManager::instance->isRectBannerShowing);
    manager.resume();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(on("Canvas/Pause"));
    EXPECT_FALSE(AdsManager::instance->isRectBannerShowing);
}

TEST_F(MissionManagerTest, GameplayVolumeIsFullUntilTheSliderMovesAndStoredOnlyThen) {
    QV_GameManger& manager = play(0);
    // Read again after the second play below, so the test relies on the music object outliving a
    // scene load.
    AudioSource& music = *Object::findPath("Music/GamePlay")->getComponent<AudioSource>();
    EXPECT_FLOAT_EQ(music.volume, 1.0f);
    EXPECT_FLOAT_EQ(Object::findPath("Canvas/Pause/Volume")->getComponent<Slider>()->value(), 1.0f);
    // A missing key counts as full volume, so the default need not be written.
    EXPECT_FALSE(Settings::hasKey(StoredKeys::SetVolume)) << "starting a mission stores nothing";
    manager.Game_Volume(0.4f);
    EXPECT_FLOAT_EQ(music.volume, 0.4f);
    EXPECT_FLOAT_EQ(Settings::getFloat(StoredKeys::SetVolume), 0.4f);

    play(0);
    EXPECT_FLOAT_EQ(music.volume, 0.4f) << "the next mission starts at the stored volume";
}

TEST_F(MissionManagerTest, RunnerLevelsShowTheChosenCharacterAndRaiseTheirOwnProgress) {
    // Mode 3 keeps its own progress: the accomplish below raises MissionRunner from 1 to 2 and
    // leaves Mission at 1.
    Settings::setInt(StoredKeys::Mode, 3);
    QV_HiddenData::instance.setFinalPlayer(1);
    QV_HiddenData::instance.CurrentMission = 0;
    SceneManager::loadSceneNow(fixture("Scenes/RunnerLevelsScene.json"));
    step();
    ASSERT_TRUE(QV_GameManger::instance);
    EXPECT_FALSE(on("Characters/A"));
    EXPECT_TRUE(on("Characters/B"));
    EXPECT_TRUE(on("Levels/L1"));
    EXPECT_EQ(Object::findPath("Levels/L2"), nullptr);
    QV_GameManger::instance->MissionAccomplishd();
    EXPECT_EQ(QV_HiddenData::instance.MissionRunner(), 2);
    EXPECT_EQ(QV_HiddenData::instance.Mission(), 1);
    // Unlike in the missions mode, the accomplish leaves boolcomplete false and the hint cyclers
    // running.
    EXPECT_FALSE(QV_GameManger::instance->boolcomplete);
    EXPECT_TRUE(SequentialObjectActivator::isActive);
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 30);

    // The scene has no character 5, so the first one, "A", must be shown and the bad choice
    // logged.
    QV_HiddenData::instance.setFinalPlayer(5);
    Log::clear();
    SceneManager::loadSceneNow(fixture("Scenes/RunnerLevelsScene.json"));
    step();
    EXPECT_TRUE(Log::contains("chosen character 5 is outside"));
    EXPECT_TRUE(on("Characters/A"));
}

TEST_F(MissionManagerTest, HintCyclerShowsOneHintAtATimeUntilAMissionEnds) {
    play(0);
    Object* hints = Object::create("Hints");
    auto* cycler = hints->addComponent<SequentialObjectActivator>();
    std::vector<Object*> shown;
    for (const char* name : {"A", "B", "C"}) {
        Object* o = Object::create(name, hints);
        cycler->objects.emplace_back(o);
        shown.push_back(o);
    }
    step();
    // Joins the names of all active hints, so two at once would read "AB" and none would read
    // empty; one comparison checks both which hint is shown and that it is alone.
    auto visible = [&] {
        std::string s;
        for (Object* o : shown)
            if (o->activeSelf()) s += o->name;
        return s;
    };
    // The first hint shows at once and each stays for 2 s, so the changes at 2, 4 and 6 s are read
    // just after they happen, at 2.05, 4.05 and 6.1 s.
    cycler->MyStart();
    EXPECT_EQ(visible(), "A");
    advance(2.05);
    EXPECT_EQ(visible(), "B");
    advance(2.0);
    EXPECT_EQ(visible(), "C");
    advance(2.05);
    EXPECT_EQ(visible(), "A") << "round again";
    QV_GameManger::instance->MissionAccomplishd();
    // Long enough for five more changes if the cleared isActive flag did not stop the cycler.
    advance(10.0);
    EXPECT_EQ(visible(), "A") << "the last hint stays once the mission is over";
}

} // namespace
