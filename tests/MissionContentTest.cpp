#include "MissionFixture.h"

#include "QV_AllData/QV_GameManger.h"
#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/SequentialObjectActivator.h"
#include "QV_AllData/StoredKeys.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"

using namespace engine;

namespace {

// The six missions as the mission course places them, on a flat stand-in course whose runner is moved
// by the test (scripts/scenekit/missions.py writes the scene).
class MissionContentTest : public MissionFixture {
protected:
    QV_GameManger& play(int index) { return MissionFixture::play("MissionsCourse.json", index); }
    static Object& runner() { return *Object::findPath("Runners/Runner"); }
    // Runs the runner along a lane at the course's speed until `toZ`, or until the revive offer opens.
    void runAlong(float x, float toZ, float speed = 7.6f) {
        // The height is kept while x jumps to the lane at once. A runner already at or past `toZ`
        // gets no step at all.
        glm::vec3 p = runner().transform().position();
        // An early stop is silent, so callers must check the revive panel or the runner themselves
        // instead of assuming `toZ` was reached.
        while (p.z < toZ && !on("Canvas/Mission/Revive") && runner().activeSelf()) {
            p = {x, p.y, p.z + speed * static_cast<float>(kDt)};
            runner().transform().setPosition(p);
            step();
        }
    }
    void pressStart() {
        // A fatal assertion here leaves only this helper; the calling test carries on.
        ASSERT_EQ(UiEvents::pressAsTouch("Canvas/StartScreen/StartButton"), "");
        step(2);
    }
};

TEST_F(MissionContentTest, EachOfTheSixMissionsStartsFromItsLevelButtonWithItsObjective) {
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(std::string("mission ").append(std::to_string(i + 1)));
        // Emptied for each mission, so the error scan at the end of the loop covers this mission's
        // load and play alone.
        Log::clear();
        QV_GameManger& manager = play(i);
        step();
        EXPECT_EQ(manager.Missions.size(), 6u);
        for (int j = 0; j < 6; ++j) {
            // Indices are zero-based but scene names start at one: i = 2 expects M3 to be on and
            // the other five to be gone from the scene, not merely switched off.
            const std::string path = std::string("Missions/M").append(std::to_string(j + 1));
            if (j == i)
                EXPECT_TRUE(on(path));
            else
                EXPECT_EQ(Object::findPath(path), nullptr) << path;
        }
        EXPECT_EQ(text("Canvas/Mission/Level/Label"), std::string("LEVEL ").append(std::to_string(i + 1)));
        pressStart();
        EXPECT_TRUE(on("Canvas/Mission/Objective"));
        EXPECT_EQ(text("Canvas/Mission/Objective/Text"), manager.Missions[i].Objectives);
        EXPECT_EQ(on("Canvas/Mission/Timer"), manager.Missions[i].isTimeBased);
        if (manager.Missions[i].isTimeBased) {
            // Slightly over one second, enough for a single countdown tick: a limit of 60 would
            // read 59.
            advance(1.05);
            EXPECT_FLOAT_EQ(manager.MissionTime, static_cast<float>(manager.Missions[i].timeLimit() - 1));
        }
        for (const LogEntry& e : Log::entries())
            EXPECT_NE(e.level, LogLevel::Error) << e.text;
    }
}

// A mission's start cue (mission 2's "GO!", mission 6's warning) shows once the runner sets off, not
// while the start screen waits, and for its time only.
TEST_F(MissionContentTest, StartCuesShowOnceTheRunnerSetsOff) {
    const std::pair<int, std::pair<const char*, double>> cues[] = {{1, {"Canvas/Mission/Go", 2.0}},
                                                                   {5, {"Canvas/Mission/Warning", 4.0}}};
    for (const auto& [index, cue] : cues) {
        const auto& [path, seconds] = cue;
        SCOPED_TRACE(path);
        play(index);
        advance(3.0);
        EXPECT_FALSE(on(path)) << "before the start";
        pressStart();
        runAlong(0.0f, 3.0f);
        EXPECT_TRUE(on(path));
        advance(seconds + 0.2);
        EXPECT_FALSE(on(path));
    }
}

TEST_F(MissionContentTest, FirstLevelNeedsNoSteeringAndPaysItsReward) {
    QV_GameManger& manager = play(0);
    pressStart();
    runAlong(0.0f, 661.0f);
    EXPECT_FALSE(on("Canvas/Mission/Revive")) << "nothing in the middle of the course fails the first level";
    EXPECT_TRUE(on("Canvas/Mission/Hints/Hint1") || on("Canvas/Mission/Hints/Hint2") ||
                on("Canvas/Mission/Hints/Hint3"))
        << "the hints cycle from the start line on";
    // The finish is reported by a direct call, so the reward is checked independently of what
    // triggers it on the course.
    manager.MissionAccomplishd();
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 100);
    EXPECT_EQ(QV_HiddenData::instance.Mission(), 2);
    advance(1.1);
    EXPECT_TRUE(on("Canvas/Mission/Accomplish"));
    EXPECT_EQ(text("Canvas/Mission/Accomplish/Box/Coins/Amount"), "100");
}

TEST_F(MissionContentTest, TheDogLeapsAtTheRunnerAndChasesOneThatSteersClearUpToTheWallRun) {
    play(2);
    pressStart();
    auto dog = [] { return Object::findPath("Missions/M3/Dog"); };
    ASSERT_NE(dog(), nullptr);
    const glm::vec3 kennel = dog()->transform().position();
    EXPECT_LT(kennel.x, -3.2f) << "it waits beside the course";
    advance(2.0);
    EXPECT_EQ(dog()->transform().position(), kennel) << "the dog waits until the runner comes";
    constexpr float kPace = 9.5f; // the runner's speed over the first stretch of the real course
    runAlong(2.2f, 45.0f, kPace); // steered clear of it, to the right
    ASSERT_NE(dog(), nullptr);
    EXPECT_TRUE(runner().activeSelf()) << "the runner got past the dog";
    const float behind = runner().transform().position().z - dog()->transform().position().z;
    EXPECT_GT(behind, 0.0f);
    EXPECT_LT(behind, 12.0f) << "the dog is at the runner's heels";
    runAlong(0.0f, 160.0f, kPace);
    EXPECT_EQ(dog(), nullptr) << "past the wall run the dog is gone";
    EXPECT_FALSE(on("Canvas/Mission/Blood"));
}

TEST_F(MissionContentTest, CaughtByTheDogTheMissionFails) {
    play(2);
    pressStart();
    runAlong(0.0f, 10.0f);
    // Two units at 0.5 per second give the dog about four seconds to close in; the helper returns
    // sooner if the runner is deactivated.
    runAlong(0.0f, 12.0f, 0.5f); // the runner dawdles: the dog catches it
    // The cap of 600 steps makes a missed catch end in a failed expectation rather than an endless
    // loop.
    for (int i = 0; i < 600 && !on("Missions/M3/Death"); ++i)
        step();
    EXPECT_TRUE(on("Missions/M3/Death"));
    EXPECT_FALSE(runner().activeSelf());
    EXPECT_TRUE(on("Canvas/Mission/Blood"));
    advance(4.2);
    EXPECT_TRUE(on("Canvas/Mission/Lose"));
}

TEST_F(MissionContentTest, EdgesOfTheFogMissionOfferTheRevive) {
    play(5);
    pressStart();
    runAlong(0.0f, 600.0f);
    EXPECT_FALSE(on("Canvas/Mission/Revive"));
    // The second run relies on this putting the runner back at the start: with z still at 600,
    // runAlong would return without moving it.
    play(5);
    pressStart();
    runAlong(2.9f, 600.0f);
    EXPECT_TRUE(on("Canvas/Mission/Revive"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

} // namespace

namespace {

TEST_F(MissionContentTest, RunnerLevelsNeedOnlyTheirSceneTheirCharacterAndTheirFinish) {
    Settings::setInt(StoredKeys::Mode, 3);
    QV_HiddenData::instance.setFinalPlayer(1);
    QV_HiddenData::instance.CurrentMission = 0;
    load("RunnerLevelsCourse.json");
    step();
    EXPECT_FALSE(on("Characters/Swiper"));
    ASSERT_TRUE(on("Characters/Jumper"));
    EXPECT_TRUE(on("Levels/Level1"));
    EXPECT_EQ(Object::findPath("Levels/Level2"), nullptr);
    Object& jumper = *Object::findPath("Characters/Jumper");
    for (float z = 0; z < 61.0f; z += 0.12f) {
        jumper.transform().setPosition({0, 0.8f, z});
        step();
    }
    EXPECT_EQ(QV_HiddenData::instance.MissionRunner(), 2);
    EXPECT_EQ(QV_HiddenData::instance.Mission(), 1);
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 50);
    advance(1.1);
    EXPECT_TRUE(on("Canvas/MissionAccomplish"));
}

} // namespace
