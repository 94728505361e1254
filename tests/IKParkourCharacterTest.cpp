// The free-moving parkour character: its vault, slide and wall climb with the hand and foot goals, its
// movement under the camera and in the air, on small courses.
#include "ParkourCourseFixture.h"

#include "Scripts/Player/NeuroController.h"
#include "Scripts/Player/ParkourIK.h"

#include "engine/core/Maths.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"

#include <cmath>
#include <functional>

using namespace engine;

namespace {

class IKParkourCharacterTest : public ParkourCourseFixture {
protected:
    // The character standing at `at`, facing +Z, with its limb targets.
    void character(glm::vec3 at = glm::vec3(0.0f)) {
        body = Object::create("Player");
        body->setLayer(kIgnoreRaycast);
        body->transform().setLocalPosition(at);
        controller = body->addComponent<CharacterController>();
        controller->setCenter({0, 1, 0});
        controller->setRadius(0.4f);
        controller->setHeight(2.0f);
        animate(*body, "Animation/KeyboardParkour.controller.json");
        animator = body->getComponent<Animator>();
        hand = Object::create("LeftHandTarget");
        foot = Object::create("RightFootTarget");
        ik = body->addComponent<ParkourIK>();
        ik->leftHandTarget = hand;
        ik->rightFootTarget = foot;
        neuro = body->addComponent<NeuroController>();
        neuro->obstacleLayer = courseLayers();
        Physics::syncTransforms();
    }
    glm::vec3 at() const { return body->transform().position(); }
    bool climbing() const { return animator->getBool("IsClimbing"); }

    Object* body = nullptr;
    Object* hand = nullptr;
    Object* foot = nullptr;
    CharacterController* controller = nullptr;
    Animator* animator = nullptr;
    ParkourIK* ik = nullptr;
    NeuroController* neuro = nullptr;
};

// Holding W toward a box: one lower than the vault height is vaulted in a flight over it, never a jump
// of many units in one frame, with the hand and foot on it; a higher one stops the character.
TEST_F(IKParkourCharacterTest, VaultCarriesTheCharacterOverALowBoxWithItsHandOnIt) {
    for (const float height : {0.8f, 1.5f}) {
        SCOPED_TRACE(height);
        startEngine();
        floor();
        box("Box", {0, 0, 1.35f}, {6, height, 0.5f});
        character();
        hold(KeyCode::W);
        bool vaulted = false;
        float peak = 0.0f, fastestRise = 0.0f, lastY = 0.0f, weightInVault = 0.0f;
        glm::vec3 handAt(0.0f), footAt(0.0f);
        for (int i = 0; i < 90; ++i) {
            frames(1);
            if (neuro->isParkouring() && !vaulted) {
                vaulted = true;
                handAt = hand->transform().position();
                footAt = foot->transform().position();
            }
            if (neuro->isParkouring()) weightInVault = std::max(weightInVault, ik->currentWeight);
            fastestRise = std::max(fastestRise, at().y - lastY);
            peak = std::max(peak, at().y);
            lastY = at().y;
        }
        if (height > 1.2f) {
            EXPECT_FALSE(vaulted);
            EXPECT_LT(at().z, 1.1f - 0.4f + 0.01f) << "stopped at the box";
            continue;
        }
        ASSERT_TRUE(vaulted);
        EXPECT_NEAR(handAt.z, 1.1f, 0.01f) << "on the box's face";
        EXPECT_NEAR(handAt.y, 0.7f, 0.02f);
        EXPECT_NEAR(footAt.y, 0.2f, 0.02f);
        EXPECT_GT(weightInVault, 0.6f) << "the goals fade in during the vault";
        EXPECT_FLOAT_EQ(animator->ikPositionWeight(AvatarIKGoal::LeftHand), ik->currentWeight);
        EXPECT_FLOAT_EQ(animator->ikPositionWeight(AvatarIKGoal::RightFoot), ik->currentWeight);
        EXPECT_NEAR(glm::distance(animator->ikPosition(AvatarIKGoal::LeftHand), handAt), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(animator->ikPosition(AvatarIKGoal::RightFoot), footAt), 0.0f, 1e-4f);
        EXPECT_LT(fastestRise, 0.2f) << "a flight, not a displacement in one frame";
        EXPECT_GT(peak, 0.8f);
        EXPECT_LT(peak, 2.0f);
        EXPECT_GT(at().z, 2.0f) << "over the box";
        EXPECT_NEAR(at().y, 0.0f, 0.02f);
        EXPECT_FALSE(neuro->isParkouring());
        EXPECT_LT(ik->currentWeight, 0.05f) << "and fade out after it";
    }
}

// W and S held together stand still and slide at a bar ahead; the capsule is low until there is room
// to stand, then as high as before. With nothing ahead S does nothing.
TEST_F(IKParkourCharacterTest, SlideGoesUnderABarAndStandsUpOnceThereIsRoom) {
    struct Case {
        const char* what;
        float barDepth; // 0: no bar
        double lowAt, standingAt;
    };
    const Case cases[] = {
        {"a thin bar", 0.6f, 0.5, 1.2}, {"a deep bar", 8.0f, 1.0, 1.8}, {"no bar", 0, 0.5, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startEngine();
        floor();
        if (c.barDepth > 0) box("Bar", {0, 0, 0.7f + c.barDepth * 0.5f}, {6, 0.7f, c.barDepth}, 0.9f);
        character();
        hold(KeyCode::W);
        hold(KeyCode::S);
        runFor(c.lowAt);
        if (c.barDepth > 0) {
            EXPECT_TRUE(neuro->isParkouring());
            EXPECT_FLOAT_EQ(controller->height(), 0.5f);
            EXPECT_FLOAT_EQ(controller->stepOffset(), 0.0f);
        }
        runFor(c.standingAt - c.lowAt);
        EXPECT_FALSE(neuro->isParkouring());
        EXPECT_FLOAT_EQ(controller->height(), 2.0f);
        EXPECT_FLOAT_EQ(controller->center().y, 1.0f);
        EXPECT_FLOAT_EQ(controller->stepOffset(), 0.3f);
        EXPECT_NEAR(at().y, 0.0f, 0.02f);
        if (c.barDepth > 0) {
            EXPECT_GT(at().z, 0.7f + c.barDepth + 0.4f) << "past the bar";
        } else {
            EXPECT_NEAR(at().z, 0.0f, 0.01f);
        }
    }
}

// Walking into a wall tagged "Wall" climbs it at 1 unit a second with the hand on it, and steps onto
// its top; jumping into it starts no climb.
TEST_F(IKParkourCharacterTest, WallClimbRisesToTheTopAndStepsOntoIt) {
    for (const bool jump : {false, true}) {
        SCOPED_TRACE(jump ? "jumping in" : "walking in");
        startEngine();
        floor();
        box("Wall", {0, 0, 10.5f}, {6, 2, 20})->tag = "Wall";
        character();
        frames(1);
        if (jump) hold(KeyCode::Space);
        hold(KeyCode::W);
        int climbFrames = 0;
        float yAtStart = 0.0f, yAfterASecond = -1.0f, handZ = 0.0f, footZ = 0.0f, handY = 0.0f, footY = 0.0f;
        float weight = 0.0f;
        for (int i = 0; i < 300; ++i) {
            frames(1);
            if (!climbing()) continue;
            if (climbFrames == 0) yAtStart = at().y;
            if (++climbFrames == 60) {
                yAfterASecond = at().y;
                handZ = hand->transform().position().z;
                footZ = foot->transform().position().z;
                handY = hand->transform().position().y;
                footY = foot->transform().position().y;
                weight = ik->currentWeight;
            }
        }
        if (jump) {
            EXPECT_EQ(climbFrames, 0);
            EXPECT_NEAR(at().y, 0.0f, 0.02f);
            continue;
        }
        ASSERT_GT(climbFrames, 60);
        EXPECT_NEAR(yAfterASecond - yAtStart, 1.0f, 0.05f);
        EXPECT_NEAR(handZ, 0.5f, 0.01f) << "the hand on the wall";
        EXPECT_NEAR(footZ, 0.5f, 0.01f) << "and the foot";
        EXPECT_NEAR(handY - footY, 0.5f, 0.01f);
        EXPECT_GT(weight, 0.9f);
        EXPECT_FALSE(climbing()) << "the climb is over at the top";
        EXPECT_NEAR(at().y, 2.0f, 0.02f) << "standing on the top";
        EXPECT_GT(at().z, 1.0f);
        EXPECT_FALSE(animator->getBool("Parkouring"));
    }
}

// Running with W held and jumping: the jump leaves at 10 units a second; in the air the movement keeps
// 0.4 of itself per second against the easing toward the walking speed, the same at 30 and 120 frames
// a second.
TEST_F(IKParkourCharacterTest, AJumpKeepsItsRunUpAtAnyFrameRate) {
    float covered[2];
    int n = 0;
    for (const double dt : {1.0 / 30.0, 1.0 / 120.0}) {
        SCOPED_TRACE(dt);
        startEngine();
        floor();
        character();
        hold(KeyCode::W);
        runFor(1.0, dt);
        hold(KeyCode::Space);
        frames(1, dt);
        EXPECT_FLOAT_EQ(neuro->verticalVelocity(), 10.0f);
        const float z = at().z;
        runFor(0.4, dt);
        EXPECT_GT(at().y, 1.0f) << "still in the air";
        covered[n++] = at().z - z;
    }
    // dv/dt = 10 (7 - v) - k v with k = ln(1 / 0.4), from v = 7, over 0.4 s.
    const float k = std::log(1.0f / 0.4f), settled = 70.0f / (10.0f + k);
    const float expected =
        settled * 0.4f + (7.0f - settled) * (1.0f - std::exp(-(10.0f + k) * 0.4f)) / (10.0f + k);
    EXPECT_NEAR(covered[0], expected, 0.1f);
    EXPECT_NEAR(covered[1], expected, 0.1f);
    EXPECT_NEAR(covered[0], covered[1], 0.05f);
}

// Under a camera looking down, W walks level along the camera's heading.
TEST_F(IKParkourCharacterTest, WalksLevelAlongTheHeadingOfACameraPitchedDown) {
    for (const float yaw : {0.0f, 90.0f}) {
        SCOPED_TRACE(yaw);
        startEngine();
        floor();
        Object* cam = Object::create("Main Camera");
        cam->tag = "MainCamera";
        cam->addComponent<Camera>();
        cam->transform().setEulerAngles({60, yaw, 0});
        character();
        hold(KeyCode::W);
        runFor(1.0);
        const glm::vec3 way(std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw)));
        EXPECT_GT(glm::dot(at(), way), 5.0f);
        EXPECT_NEAR(glm::length(at() - way * glm::dot(at(), way)), 0.0f, 0.01f) << "straight along it";
        EXPECT_NEAR(at().y, 0.0f, 0.02f);
    }
}

} // namespace
