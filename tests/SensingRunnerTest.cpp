// The sensing runner: its probes, its action machine, its moves and its camera, on small courses.
#include "ParkourCourseFixture.h"

#include "Scripts/SensingParkour/EnvironmentSensor.h"
#include "Scripts/SensingParkour/InputHandler.h"
#include "Scripts/SensingParkour/ParkourAI.h"
#include "Scripts/SensingParkour/VectorCamera.h"
#include "Scripts/SensingParkour/VectorController.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace engine;
using Type = EnvironmentSensor::ObstacleType;
using Action = ParkourAI::ParkourAction;

namespace {

class SensingRunnerTest : public ParkourCourseFixture {
protected:
    // The runner's parts at its feet position; `controlled` adds the VectorController that drives it.
    Object* runner(glm::vec3 at, bool controlled = true) {
        Object* o = Object::create("Runner");
        o->setLayer(kIgnoreRaycast);
        o->transform().setLocalPosition(at);
        auto* cc = o->addComponent<CharacterController>();
        cc->setCenter({0, 0.9f, 0});
        cc->setRadius(0.35f);
        cc->setHeight(1.8f);
        animate(*o, "Animation/SensingRunner.controller.json");
        sensor = o->addComponent<EnvironmentSensor>();
        sensor->scanLayers = courseLayers();
        ai = o->addComponent<ParkourAI>();
        o->addComponent<InputHandler>();
        if (controlled) run = o->addComponent<VectorController>();
        controller = cc;
        animator = o->getComponent<Animator>();
        body = o;
        Physics::syncTransforms();
        return o;
    }
    glm::vec3 at() const { return body->transform().position(); }

    Object* body = nullptr;
    CharacterController* controller = nullptr;
    Animator* animator = nullptr;
    EnvironmentSensor* sensor = nullptr;
    ParkourAI* ai = nullptr;
    VectorController* run = nullptr;
};

// What the probes read with one obstacle before a runner standing at the origin, facing +Z. The
// obstacles' fronts are given as the distance ahead.
TEST_F(SensingRunnerTest, SensorReadsEachKindOfObstacle) {
    struct Case {
        const char* what;
        std::function<void()> build;
        bool ground;
        bool wall;
        float hitZ, height;
        Type type;
        float nextHeight, nextLength;
        bool climbableBelow2, climbableBelow35, ledgeClear, ledgeReached;
    };
    const Case cases[] = {
        {"nothing ahead", [] {}, true, false, 0, 0, Type::Wall, 0, 0, false, false, true, true},
        {"no ground under the feet", [] {}, false, false, 0, 0, Type::Wall, 0, 0, false, false, true, true},
        {"a low wall",
         [] {
             box("Wall", {0, 0, 1.8f}, {8, 1, 0.6f});
         },
         true, true, 1.5f, 1.0f, Type::Wall, 1.0f, 0.6f, false, false, true, true},
        {"a wall beyond the scan",
         [] {
             box("Wall", {0, 0, 3.8f}, {8, 1, 0.6f});
         },
         true, false, 0, 0, Type::Wall, 1.0f, 0.6f, false, false, true, true},
        {"a tall climbable wall at hand",
         [] {
             climbable("Climb", {0, 0, 0.9f}, {8, 3, 1});
         },
         true, true, 0.4f, 3.0f, Type::Wall, 3.0f, 1.0f, false, true, false, false},
        {"a low climbable wall at hand",
         [] {
             climbable("Climb", {0, 0, 0.9f}, {8, 1.4f, 1});
         },
         true, true, 0.4f, 1.4f, Type::Wall, 1.4f, 1.0f, true, true, true, true},
        {"an obstacle tagged Slide",
         [] {
             box("Bar", {0, 0, 2.5f}, {8, 0.5f, 3})->tag = "Slide";
         },
         true, true, 1.0f, 0.5f, Type::SlideObstacle, 0.5f, 3.0f, false, false, true, true},
        {"a pad tagged BoostPad",
         [] {
             box("Pad", {0, 0, 2.0f}, {8, 0.2f, 2})->tag = "BoostPad";
         },
         true, true, 1.0f, 0.2f, Type::BoostPad, 0.2f, 2.0f, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startEngine();
        if (c.ground) floor();
        c.build();
        runner({0, 0, 0}, false);
        const auto r = sensor->ScanEnvironment(2.0f);
        EXPECT_EQ(r.groundEndDetected, !c.ground);
        EXPECT_EQ(r.wallDetected, c.wall);
        EXPECT_NEAR(r.wallHitPoint.z, c.hitZ, 1e-3f);
        EXPECT_NEAR(r.wallHeight, c.height, 1e-3f);
        EXPECT_EQ(r.obstacleType, c.type);
        EXPECT_NEAR(sensor->GetNextObstacleHeight(), c.nextHeight, 1e-3f);
        EXPECT_NEAR(sensor->GetNextObstacleLength(), c.nextLength, 1e-3f);
        EXPECT_EQ(sensor->CanClimb(2.0f), c.climbableBelow2);
        EXPECT_EQ(sensor->CanClimb(3.5f), c.climbableBelow35);
        EXPECT_EQ(sensor->CheckLedgeClearance(), c.ledgeClear);
        EXPECT_EQ(sensor->ReachedLedge(), c.ledgeReached);
    }
}

// Each request before each kind of obstacle: whether it is taken and the state it picks.
TEST_F(SensingRunnerTest, ActionMachinePicksTheStateByTheNextObstacle) {
    struct Case {
        const char* what;
        const char* request;
        glm::vec3 size;
        bool accepted;
        Action action;
        const char* state;
    };
    const Case cases[] = {
        {"jump before a low wall", "Jump", {8, 1, 0.6f}, true, Action::Jump, "Run"},
        {"slide before a deep obstacle", "Slide", {8, 0.5f, 3}, true, Action::Slide, "Slide_Long"},
        {"slide before one exactly 2 deep", "Slide", {8, 0.5f, 2}, true, Action::Slide, "Slide_Short"},
        {"climb before a high wall", "Climb", {8, 3, 1}, true, Action::Climb, "Climb_High"},
        {"climb before a low wall", "Climb", {8, 1, 1}, true, Action::Climb, "Climb_Low"},
        {"a name that is no action", "Fly", {8, 1, 1}, false, Action::None, "Run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startEngine();
        floor();
        box("Obstacle", {0, 0, 3 + c.size.z * 0.5f}, c.size);
        runner({0, 0, 0}, false);
        frames(1);
        EXPECT_EQ(ai->ExecuteAction(c.request), c.accepted);
        EXPECT_EQ(ai->currentAction, c.action);
        frames(6);
        EXPECT_EQ(animator->currentStateInfo().name, c.state);
        if (c.action == Action::Jump) {
            EXPECT_NEAR(animator->getFloat("JumpHeight"), c.size.y, 1e-3f);
        }
    }
}

// Running on by itself toward each kind of obstacle: the actions the runner asks for, in order, and
// whether it gets past.
TEST_F(SensingRunnerTest, RunnerChoosesItsActionsByTheObstacleAhead) {
    struct Case {
        const char* what;
        std::function<void()> build;
        std::vector<Action> actions;
        bool past;
    };
    const Case cases[] = {
        {"nothing ahead", [] {}, {Action::None}, true},
        {"a low wall",
         [] {
             box("Wall", {0, 0, 6.3f}, {8, 1, 0.6f});
         },
         {Action::None, Action::Collide, Action::Climb, Action::None},
         true},
        {"a high wall",
         [] {
             box("Wall", {0, 0, 6.3f}, {8, 2.5f, 0.6f});
         },
         {Action::None, Action::Collide},
         false},
        {"a tall climbable wall",
         [] {
             climbable("Climb", {0, 0, 6.3f}, {8, 3, 0.6f});
         },
         {Action::None, Action::Collide},
         false},
        {"a low obstacle tagged Slide",
         [] {
             box("Bar", {0, 0, 6.3f}, {8, 1, 0.6f})->tag = "Slide";
         },
         {Action::None, Action::Collide, Action::Climb, Action::None},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startEngine();
        floor();
        c.build();
        runner({0, 0, 0});
        std::vector<Action> seen{ai->currentAction};
        for (int i = 0; i < 120; ++i) {
            frames(1);
            if (ai->currentAction != seen.back()) seen.push_back(ai->currentAction);
        }
        EXPECT_EQ(seen, c.actions);
        EXPECT_EQ(at().z > 7.0f, c.past);
        EXPECT_NEAR(at().y, 0.0f, 0.02f);
    }
}

// A collision does not hold the machine; a climb holds it until it is over.
TEST_F(SensingRunnerTest, OnlyAClimbUnderWayHoldsTheActionMachine) {
    floor();
    runner({0, 0, 0}, false);
    frames(1);
    ASSERT_TRUE(ai->ExecuteAction("Collide"));
    EXPECT_FALSE(ai->ExecuteAction("Collide")) << "the same collision again";
    EXPECT_TRUE(ai->ExecuteAction("Jump")) << "a collision is not final";
    ASSERT_TRUE(ai->ExecuteAction("Climb"));
    EXPECT_FALSE(ai->ExecuteAction("Jump"));
    EXPECT_FALSE(ai->ExecuteAction("Slide"));
    EXPECT_FALSE(ai->ExecuteAction("Climb")) << "the climb under way is not started again";
    EXPECT_EQ(ai->currentAction, Action::Climb);
    ai->CompleteAction(Action::Jump);
    EXPECT_EQ(ai->currentAction, Action::Climb) << "only the climb's own end frees it";
    ai->CompleteAction(Action::Climb);
    EXPECT_EQ(ai->currentAction, Action::None);
    EXPECT_TRUE(ai->ExecuteAction("Slide"));
}

TEST_F(SensingRunnerTest, RunsAlongItsFacingAtTenUnitsASecondAndTheKeysOnlyTurnIt) {
    floor();
    runner({0, 0, 0});
    runFor(1.0);
    EXPECT_NEAR(at().z, 10.0f, 0.2f);
    EXPECT_NEAR(at().x, 0.0f, 1e-3f);
    EXPECT_NEAR(at().y, 0.0f, 0.02f);

    hold(KeyCode::LeftShift);
    const float z = at().z;
    runFor(0.5);
    EXPECT_TRUE(run->isSprinting());
    EXPECT_NEAR(at().z - z, 5.0f, 0.1f) << "sprinting alone keeps the speed";
    release(KeyCode::LeftShift);

    hold(KeyCode::D);
    const float x = at().x;
    runFor(0.5);
    release(KeyCode::D);
    EXPECT_NEAR(body->transform().eulerAngles().y, 90.0f, 0.5f);
    EXPECT_NEAR(at().x - x, 5.0f, 0.2f);
}

// The keys turn the runner from the camera's heading as it was when they were pressed; W alone follows
// the camera's heading as it goes.
TEST_F(SensingRunnerTest, TurnKeysTurnFromTheCamerasHeadingAtTheirPress) {
    floor();
    Object* cam = Object::create("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>();
    runner({0, 0, 0});
    const auto yaw = [&] { return std::fmod(body->transform().eulerAngles().y + 360.0f, 360.0f); };
    hold(KeyCode::D);
    frames(1);
    EXPECT_NEAR(yaw(), 90.0f, 0.5f);
    cam->transform().setEulerAngles({20, 90, 0}); // a camera swinging round behind the runner
    frames(10);
    EXPECT_NEAR(yaw(), 90.0f, 0.5f) << "held, the turn holds its course";
    release(KeyCode::D);
    frames(1);
    hold(KeyCode::D);
    frames(1);
    EXPECT_NEAR(yaw(), 180.0f, 0.5f) << "pressed again, it turns again";
    release(KeyCode::D);
    hold(KeyCode::W);
    frames(1);
    cam->transform().setEulerAngles({20, 120, 0});
    frames(1);
    EXPECT_NEAR(yaw(), 120.0f, 0.5f) << "W keeps to the camera's heading";
}

// Running into a wall 1 high: a collision, then one climb at its own pace, over the top, and the run
// goes on with every action free again.
TEST_F(SensingRunnerTest, LowWallIsClimbedOverByOneClimbAtItsOwnPace) {
    floor();
    box("Wall", {0, 0, 6.3f}, {8, 1, 0.6f});
    runner({0, 0, 0});
    bool collided = false;
    int climbFrames = 0, climbs = 0;
    float firstY = 0.0f, riseOverTenFrames = 0.0f;
    for (int i = 0; i < 150; ++i) {
        const bool was = run->isClimbing();
        frames(1);
        collided |= ai->currentAction == Action::Collide;
        if (!run->isClimbing()) continue;
        climbs += !was;
        // Free of the wall still: the rise is the climb's own (one climb: 1.8 a second).
        if (++climbFrames == 1) firstY = at().y;
        if (climbFrames == 11) riseOverTenFrames = at().y - firstY;
    }
    EXPECT_TRUE(collided);
    EXPECT_EQ(climbs, 1);
    EXPECT_NEAR(riseOverTenFrames, 10 * 1.8f * kDt, 1e-3f) << "one climb at a time, at 1.8 a second";
    EXPECT_GT(at().z, 7.0f) << "over the wall";
    EXPECT_NEAR(at().y, 0.0f, 0.02f);
    EXPECT_FLOAT_EQ(run->currentSpeed, 10.0f);
    EXPECT_EQ(ai->currentAction, Action::None);
    hold(KeyCode::Space);
    frames(2);
    EXPECT_EQ(ai->currentAction, Action::Jump) << "jumps still work after the collision";
    EXPECT_GT(at().y, 0.05f);
}

// Holding E at a tall climbable wall: one climb that holds on until the top, then the run goes on at
// the base speed, or the sprint speed with Left Shift held.
TEST_F(SensingRunnerTest, KeyClimbHoldsOnToTheTopThenRunsOn) {
    for (const bool sprint : {false, true}) {
        SCOPED_TRACE(sprint ? "sprinting" : "running");
        startEngine();
        floor();
        climbable("Climb", {0, 0, 9}, {8, 3, 12});
        runner({0, 0, 0});
        run->maxClimbHeight = 3.5f;
        runFor(0.6);
        ASSERT_NEAR(at().z, 2.65f, 0.01f) << "at the wall";
        ASSERT_FALSE(run->isClimbing());
        hold(KeyCode::E);
        if (sprint) hold(KeyCode::LeftShift);
        int starts = 0;
        bool was = false, stood = false;
        for (int i = 0; i < 150; ++i) {
            frames(1);
            const bool now = run->isClimbing();
            starts += now && !was;
            if (now && run->currentSpeed != 0.0f) stood = true;
            was = now;
        }
        release(KeyCode::E);
        release(KeyCode::LeftShift);
        EXPECT_EQ(starts, 1);
        EXPECT_FALSE(stood) << "no running while climbing";
        EXPECT_FALSE(run->isClimbing());
        EXPECT_NEAR(at().y, 3.0f, 0.02f) << "on top";
        EXPECT_FLOAT_EQ(run->currentSpeed, sprint ? 12.0f : 8.0f);
        EXPECT_GT(at().z, 3.5f);
    }
}

// A jump toward a wall: the runner stumbles in the air, then lands hard while the stumble still holds
// it; the two pauses overlap, and the run goes on at its speed once the last one is over.
TEST_F(SensingRunnerTest, OverlappingPausesGiveTheRunItsSpeedBack) {
    floor();
    box("Wall", {0, 0, 4}, {8, 3, 2});
    runner({0, 0, 0});
    run->jumpHeight = 1.3f; // a flight of about 0.59 s: a hard landing
    frames(2);
    hold(KeyCode::Space);
    int most = 0;
    for (int i = 0; i < 90; ++i) {
        frames(1);
        most = std::max(most, run->pauseCount());
    }
    EXPECT_EQ(most, 2);
    EXPECT_EQ(run->pauseCount(), 0);
    EXPECT_FLOAT_EQ(run->currentSpeed, 10.0f);
}

// Falls of two lengths: the landing's blend by the time in the air, and the pause after a middling one.
TEST_F(SensingRunnerTest, LandingsAreBlendedByTheTimeInTheAir) {
    struct Case {
        float seconds, blend;
        bool pause;
    };
    for (const Case c : {Case{0.55f, 0.5f, true}, Case{0.7f, 0.667f, false}}) {
        SCOPED_TRACE(c.seconds);
        startEngine();
        floor();
        // From rest at -2 units a second, a fall under 30 units a second squared.
        runner({0, 2.0f * c.seconds + 15.0f * c.seconds * c.seconds, 0});
        int airborne = 0;
        while (!controller->isGrounded() && airborne < 120) {
            frames(1);
            ++airborne;
        }
        ASSERT_LT(airborne, 120);
        EXPECT_NEAR(animator->getFloat("AirTime"), c.blend, 0.03f);
        frames(1);
        EXPECT_EQ(animator->currentStateInfo().name, "Landing_Blend");
        EXPECT_FLOAT_EQ(run->currentSpeed, c.pause ? 0.0f : 10.0f);
        runFor(0.35);
        EXPECT_FLOAT_EQ(run->currentSpeed, 10.0f);
    }
}

// A slide under a long bar lasts until the runner is out from under it.
TEST_F(SensingRunnerTest, SlidesUnderABarAndStandsUpWhereThereIsRoom) {
    floor();
    box("Bar", {0, 0, 6}, {8, 1, 6}, 1.05f);
    runner({0, 0, 0});
    frames(1);
    hold(KeyCode::LeftControl);
    frames(1);
    release(KeyCode::LeftControl);
    runFor(0.85);
    EXPECT_TRUE(run->isSliding()) << "the slide's time is over under the bar";
    EXPECT_FLOAT_EQ(controller->height(), 0.9f);
    EXPECT_LT(at().z, 9.35f);
    runFor(0.35);
    EXPECT_FALSE(run->isSliding());
    EXPECT_FLOAT_EQ(controller->height(), 1.8f);
    EXPECT_FLOAT_EQ(controller->center().y, 0.9f);
    EXPECT_GT(at().z, 9.35f);
    EXPECT_NEAR(at().y, 0.0f, 0.02f);
    EXPECT_EQ(ai->currentAction, Action::None);
}

// The field of view eases toward the sprint view while Left Shift is held, the same at any frame rate.
TEST_F(SensingRunnerTest, CameraEasesItsFieldOfViewBySprintAtAnyFrameRate) {
    for (const double dt : {1.0 / 30.0, 1.0 / 120.0}) {
        SCOPED_TRACE(dt);
        startEngine();
        floor();
        runner({0, 0, 0});
        Object* rig = Object::create("Camera Rig");
        auto* lens = rig->addComponent<CameraRig>();
        rig->addComponent<VectorCamera>();
        runFor(0.5, dt);
        EXPECT_FLOAT_EQ(lens->lens.fieldOfView, 60.0f);
        hold(KeyCode::LeftShift);
        runFor(0.5, dt);
        EXPECT_NEAR(lens->lens.fieldOfView, 65.0f - 5.0f * std::exp(-2.5f), 0.01f);
        release(KeyCode::LeftShift);
        runFor(1.0, dt);
        EXPECT_NEAR(lens->lens.fieldOfView, 60.0f + 5.0f * (1.0f - std::exp(-2.5f)) * std::exp(-3.0f), 0.01f);
    }
}

} // namespace
