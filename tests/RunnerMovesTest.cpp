// The runner's automatic moves on a small course of one lane per move (tests/fixtures/Scenes/
// RaceCourseFixture.json, written by scripts/scenekit/race.py): each lane holds the course piece or the
// wall that starts its move 4 units after the lane's start. Also the guarded-move rule, the standings
// and the finish.
#include "GameScenesFixture.h"

#include "QV_AllData/QV_GameManger.h"
#include "Scripts/CameraControls.h"
#include "Scripts/DistanceMeter.h"
#include "Scripts/EndFlag.h"
#include "Scripts/Enemy.h"
#include "Scripts/PlayerScript.h"
#include "Tovin_Characters/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"

#include <cmath>
#include <functional>
#include <string>

namespace {
constexpr float kLaneSpacing = 12.0f; // as the fixture's lanes stand
const char* const kLanes[] = {"Jump",  "JumpOver", "Vault",   "Slide", "LongSlide",
                              "Climb", "WallRun",  "Booster", "Finish"};

float laneX(const std::string& lane) {
    for (size_t i = 0; i < std::size(kLanes); ++i)
        if (lane == kLanes[i]) return static_cast<float>(i) * kLaneSpacing;
    ADD_FAILURE() << "no lane " << lane;
    return 0.0f;
}
} // namespace

class RunnerMovesTest : public GameScenesFixture {
public:
    void SetUp() override {
        GameScenesFixture::SetUp();
        load(fixture("Scenes/RaceCourseFixture.json"));
        frames(2);
        ASSERT_TRUE(PlayerScript::instance);
        ASSERT_TRUE(GameManager::Instance);
    }
    PlayerScript& runner() { return *PlayerScript::instance; }
    Enemy& rival() { return *at("Runners/Rival1")->getComponent<Enemy>(); }
    // The runner at the start of a lane, standing; the race started.
    void startIn(const std::string& lane) {
        place(runner(), {laneX(lane), 0.02f, 0.0f});
        frames(3);
        GameManager::Instance->StartGame();
    }
    static void place(RaceRunner& r, const glm::vec3& at) {
        r.transform().setPosition(at);
        if (r.playerRigidbody) r.playerRigidbody->setVelocity(glm::vec3(0.0f));
        engine::Physics::syncTransforms();
    }
    float vy() { return runner().playerRigidbody->velocity().y; }
    float y() { return runner().transform().position().y; }
    float z() { return runner().transform().position().z; }
};

// Each move, started by its piece or probe: something seen while the runner crosses the lane, the height
// it reached, and its state once past the piece (at `past` along the lane).
TEST_F(RunnerMovesTest, EachPieceStartsItsMove) {
    using Check = std::function<bool(RunnerMovesTest&)>;
    struct Case {
        const char* lane;
        const char* seen;
        Check during;
        float peak; // the least height reached
        float past; // z where the move is over
        Check after;
    };
    const Case cases[] = {
        {"Jump", "a jump before the block from the forward probe",
         [](RunnerMovesTest& t) { return !t.runner().canJump && t.vy() > 1.0f && t.z() < 4.8f; }, 0.3f, 8.0f,
         [](RunnerMovesTest& t) { return t.runner().canJump; }},
        {"JumpOver", "an obstacle jump at the hurdle",
         [](RunnerMovesTest& t) { return !t.runner().canJump && t.vy() > 1.0f; }, 0.3f, 9.0f,
         [](RunnerMovesTest& t) { return t.runner().canJump; }},
        {"Vault", "a vault over the low block",
         [](RunnerMovesTest& t) { return !t.runner().canVault && !t.runner().canJump; }, 0.1f, 9.0f,
         [](RunnerMovesTest& t) { return t.runner().canVault && t.runner().canJump; }},
        {"Slide", "half speed while sliding under the bar",
         [](RunnerMovesTest& t) { return !t.runner().canSlide && engine::Time::timeScale() == 0.5f; }, -1.0f,
         12.0f, [](RunnerMovesTest& t) { return engine::Time::timeScale() == 1.0f && t.runner().canSlide; }},
        {"LongSlide", "the long slide through the tunnel",
         [](RunnerMovesTest& t) { return t.runner().playerAnimator->getBool("LongSlide"); }, -1.0f, 14.0f,
         [](RunnerMovesTest& t) {
             return !t.runner().playerAnimator->getBool("LongSlide") && t.runner().onLongSlide;
         }},
        {"Climb", "a climb without gravity up the wall",
         [](RunnerMovesTest& t) { return !t.runner().canClimb && !t.runner().playerRigidbody->useGravity(); },
         1.9f, 10.0f,
         [](RunnerMovesTest& t) {
             return t.runner().canClimb && t.runner().playerRigidbody->useGravity() && t.y() > 1.9f;
         }},
        {"WallRun", "a wall run between the walls over the pit",
         [](RunnerMovesTest& t) {
             return !t.runner().grounded && (t.runner().onLeftWall || t.runner().onRightWall) &&
                    t.vy() >= -1.01f;
         },
         -1.0f, 13.0f, [](RunnerMovesTest& t) { return t.y() > -0.2f; }},
        {"Booster", "a boosted jump over the pit",
         [](RunnerMovesTest& t) {
             return t.runner().forwardMoveSpeed > t.runner().defaultForwardMoveSpeed + 1.0f && t.vy() > 3.0f;
         },
         1.0f, 13.0f, [](RunnerMovesTest& t) { return t.y() > -0.2f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lane);
        SetUp();
        startIn(c.lane);
        bool seen = false;
        float peak = -10.0f;
        for (int i = 0; i < 240 && z() < c.past; ++i) { // at most 4 s of real time
            frames(1);
            seen = seen || c.during(*this);
            peak = std::max(peak, y());
        }
        EXPECT_TRUE(seen) << c.seen;
        EXPECT_GE(peak, c.peak);
        EXPECT_GE(z(), c.past) << "the runner got through";
        EXPECT_TRUE(c.after(*this)) << "after " << c.seen << ": runner at z " << z() << ", y " << y();
        EXPECT_NEAR(runner().transform().position().x, laneX(c.lane), 0.01f) << "nothing steered";
    }
}

// The slow motion of a slide lasts 1 s of real time at any frame rate.
TEST_F(RunnerMovesTest, SlideSlowMotionLastsOneSecondOfRealTime) {
    for (const double dt : {1.0 / 30.0, 1.0 / 120.0}) {
        SCOPED_TRACE(dt);
        SetUp();
        startIn("Slide");
        double slowFrom = -1.0, slowTo = -1.0;
        for (int i = 0; i < static_cast<int>(3.0 / dt); ++i) {
            frames(1, dt);
            const double now = engine::Time::realtimeSinceStartup();
            if (engine::Time::timeScale() == 0.5f && slowFrom < 0.0) slowFrom = now;
            if (slowFrom >= 0.0 && slowTo < 0.0 && engine::Time::timeScale() == 1.0f) slowTo = now;
        }
        ASSERT_GE(slowFrom, 0.0);
        ASSERT_GE(slowTo, 0.0);
        EXPECT_NEAR(slowTo - slowFrom, 1.0, 2.5 * dt);
        EXPECT_EQ(runner().ChangeOffset->offset, PlayerScript::kNormalOffset);
    }
}

// A second start of a move while the first runs does nothing: the change made in between stays.
TEST_F(RunnerMovesTest, ASecondStartWhileAMoveRunsDoesNothing) {
    struct Case {
        const char* move;
        std::function<engine::Sequence(PlayerScript&)> start;
        std::function<void(PlayerScript&)> between;
        std::function<bool(PlayerScript&)> kept;
        bool afterStep; // checked after the physics step (impulses), else at once
    };
    const auto oneJump = [](PlayerScript& p) { return p.playerRigidbody->velocity().y < 10.0f; };
    const Case cases[] = {
        {"Jump", [](PlayerScript& p) { return p.Jump(); }, [](PlayerScript& p) { p.jumpStrength = 50.0f; },
         oneJump, true},
        {"JumpOverObstacles", [](PlayerScript& p) { return p.JumpOverObstacles(); },
         [](PlayerScript& p) { p.obstaclesJumpStrength = 50.0f; }, oneJump, true},
        {"Vault", [](PlayerScript& p) { return p.Vault(); }, [](PlayerScript&) {},
         [](PlayerScript& p) { return p.playerRigidbody->velocity().y < 4.0f; }, true},
        {"PerformSlide", [](PlayerScript& p) { return p.PerformSlide(); },
         [](PlayerScript&) { engine::Time::setTimeScale(0.7f); },
         [](PlayerScript&) { return engine::Time::timeScale() == 0.7f; }, false},
        {"ClimbUp", [](PlayerScript& p) { return p.ClimbUp(); },
         [](PlayerScript& p) { p.ChangeOffset->offset = glm::vec3(9.0f); },
         [](PlayerScript& p) { return p.ChangeOffset->offset == glm::vec3(9.0f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        SetUp();
        PlayerScript& p = runner();
        p.playerRigidbody->setUseGravity(false); // the velocities stay as the moves set them
        p.forceDirection = {0.0f, 1.0f, 0.0f};
        p.startSequence(c.start(p));
        c.between(p);
        p.startSequence(c.start(p));
        if (c.afterStep) frames(1); // the impulses act in the physics step
        EXPECT_TRUE(c.kept(p)) << "velocity " << p.playerRigidbody->velocity().y;
    }
}

TEST_F(RunnerMovesTest, StandingsFollowTheDistanceToTheFlagAndFinishedRivalsKeepTheirs) {
    EndFlag* flag = at("FinishLine")->getComponent<EndFlag>();
    const glm::vec3 f = flag->transform().position();
    auto& meter = *runner().getComponent<DistanceMeter>();
    auto& rivalMeter = *rival().getComponent<DistanceMeter>();
    // Held in the air, so that equal distances stay exactly equal.
    runner().playerRigidbody->setUseGravity(false);
    rival().playerRigidbody->setUseGravity(false);
    place(runner(), f + glm::vec3(-1.0f, 0.5f, -6.0f));
    place(rival(), f + glm::vec3(1.0f, 0.5f, -3.0f));
    frames(1);
    EXPECT_EQ(meter.positionInRace, 2);
    EXPECT_EQ(rivalMeter.positionInRace, 1);
    place(rival(), f + glm::vec3(1.0f, 0.5f, -6.0f)); // a tie keeps the order of the last frame
    frames(1);
    EXPECT_EQ(meter.positionInRace, 2);
    EXPECT_EQ(rivalMeter.positionInRace, 1);
    place(rival(), f + glm::vec3(1.0f, 0.5f, -0.3f)); // into the flag: the rival is out, ranked 1st
    frames(3);
    EXPECT_FALSE(rival().object().activeSelf());
    EXPECT_EQ(flag->startPos, 1);
    EXPECT_EQ(rivalMeter.positionInRace, 1);
    EXPECT_EQ(meter.positionInRace, 2);
}

TEST_F(RunnerMovesTest, StandingLabels) {
    const std::pair<int, const char*> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},
                                                 {4, "4th"},   {11, "11th"}, {21, "21th"},
                                                 {22, "22th"}, {23, "23th"}, {0, ""}};
    for (const auto& [standing, text] : cases)
        EXPECT_EQ(DistanceMeter::standingText(standing), text) << standing;
}

// The runner's arrival hands the finish to the mission manager when there is one; the race is over
// either way, so the back key no longer pauses.
TEST_F(RunnerMovesTest, FinishHandsOverToTheMissionManagerWhenThereIsOne) {
    for (const bool withMissionManager : {false, true}) {
        SCOPED_TRACE(withMissionManager);
        SetUp();
        if (withMissionManager) engine::Object::create("MissionManager")->addComponent<QV_GameManger>();
        engine::Log::clear();
        startIn("Finish");
        runFor(1.5);
        EXPECT_FALSE(at("FinishLine")->activeSelf());
        EXPECT_TRUE(GameManager::Instance->gameEnded);
        EXPECT_EQ(QV_GameManger::instance && QV_GameManger::instance->missionOver(), withMissionManager);
        EXPECT_TRUE(runner().canMove) << "the runner keeps running";
    }
}

TEST_F(RunnerMovesTest, FlagOnTheRunnersStartShowsTheCourseDone) {
    EndFlag& flag = *at("FinishLine")->getComponent<EndFlag>();
    flag.getComponent<engine::BoxCollider>()->setEnabled(false); // the runner stands on the line unfinished
    runner().playerRigidbody->setUseGravity(false);
    place(runner(), flag.transform().position());
    flag.start();
    frames(1);
    EXPECT_EQ(engine::Object::findObjectOfType<engine::Slider>()->value(), 100.0f);
}

// Before the start and during a pause neither the keyboard axis nor a wall ahead moves the runner.
TEST_F(RunnerMovesTest, HeldRunnerIgnoresTheKeysAndTheWallAhead) {
    place(runner(), {laneX("Climb"), 0.02f, 5.4f}); // against the climbing wall
    frames(2);
    const glm::vec3 before = runner().transform().position();
    engine::Input::setAxisOverride("Horizontal", 1.0f);
    frames(30);
    EXPECT_NEAR(runner().transform().position().x, before.x, 0.001f);
    EXPECT_NEAR(runner().transform().position().y, before.y, 0.05f);
    GameManager::Instance->StartGame();
    GameManager::Instance->PauseGame();
    frames(30);
    EXPECT_NEAR(runner().transform().position().x, before.x, 0.001f);
    GameManager::Instance->ResumeGame();
    frames(10);
    EXPECT_GT(runner().transform().position().x, before.x + 0.3f);
    engine::Input::clearAxisOverride("Horizontal");
}

// A rival steers toward its target in the physics step: the same drift at 30 and 120 frames a second.
TEST_F(RunnerMovesTest, RivalSteeringIsTheSameAtAnyFrameRate) {
    std::vector<float> drift;
    for (const double dt : {1.0 / 30.0, 1.0 / 120.0}) {
        SetUp();
        engine::Object* target = engine::Object::create("Target");
        target->transform().setPosition({laneX("Booster") + 3.0f, 0.0f, 14.0f});
        Enemy& r = rival();
        r.nearestPlatform = target;
        place(r, {laneX("Booster"), 0.02f, 0.0f});
        frames(3, dt);
        GameManager::Instance->StartGame();
        runFor(2.0, dt);
        drift.push_back(r.transform().position().x - laneX("Booster"));
    }
    EXPECT_GT(drift[0], 0.3f) << "the rival steered in the air";
    EXPECT_NEAR(drift[0], drift[1], 0.1f);
}
