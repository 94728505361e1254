#include "EngineFixture.h"

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraRigs.h"
#include "engine/camera/EarthquakeEffect.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"

#include <cmath>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// Gives each test a fresh tagged main camera and a player at hand, so a test adds just its rigs
// and their stages.
class CameraRigTest : public EngineFixture {
protected:
    Object* player = nullptr;
    Camera* camera = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        Object* cam = Object::create("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->addComponent<Camera>();
        player = Object::create("Player");
    }
    // The new rig has no stages yet and both follows and looks at the player. A test that wants no
    // aiming clears lookAt itself.
    CameraRig* rig(const char* name, int priority) {
        Object* o = Object::create(name);
        auto* r = o->addComponent<CameraRig>();
        r->priority = priority;
        r->follow = player;
        r->lookAt = player;
        return r;
    }
    // Runs the time as equal frames: 0.5 s is 15 frames at 30 fps and 60 at 120. Rounding keeps a
    // product that lands just under a whole number from losing a frame.
    void seconds(double s, double fps) { frames(static_cast<int>(std::lround(s * fps)), 1.0 / fps); }
};

// The same tolerances hold for both frame rates, so a damping that closed a fixed share of the gap
// per frame would fail here.
TEST_F(CameraRigTest, TheFollowBodysDampingConvergesAlikeAtAnyFrameRate) {
    for (double fps : {30.0, 120.0}) {
        SCOPED_TRACE(fps);
        player->transform().setPosition({0, 0, 0});
        CameraRig* r = rig("Follow", 10);
        r->blendTime = 0.0f; // a cut from the rig of the run before
        auto* body = r->addStage<FollowBody>();
        body->followOffset = {0, 2, -10};
        frames(1, 1.0 / fps); // a rig coming alive cuts to its place
        EXPECT_LT(glm::distance(camera->transform().position(), glm::vec3(0, 2, -10)), 1e-5f);
        player->transform().setPosition({10, 0, 0});
        seconds(0.5, fps);
        // Damping 1 s closes 99 % of a gap in a second, 90 % in half of it.
        EXPECT_NEAR(camera->transform().position().x, 9.0f, 2e-3f);
        // The gap was 10 units. A tenth of it is left after the first half second, which gives x =
        // 9, and a tenth of that after the second, which gives 9.9.
        seconds(0.5, fps);
        EXPECT_NEAR(camera->transform().position().x, 9.9f, 2e-3f);
        EXPECT_NEAR(camera->transform().position().y, 2.0f, 1e-4f);
        // A forced pose is the rig's present state: it damps on from there, no lag from before.
        r->forceCameraPosition({10, 2, -30}, glm::quat(1, 0, 0, 0));
        // From z = -30 the way to the offset's -10 is 20 units; half a second leaves a tenth of
        // it, 2 units, hence -12.
        seconds(0.5, fps);
        EXPECT_NEAR(camera->transform().position().z, -12.0f, 5e-3f);
        // Nothing moves while the game is paused.
        Time::setTimeScale(0.0f);
        const glm::vec3 still = camera->transform().position();
        // The player jumps 40 units away, so any step of damping under a zero time scale would
        // show in the exact comparison.
        player->transform().setPosition({50, 0, 0});
        seconds(0.5, fps);
        EXPECT_EQ(camera->transform().position(), still);
        Time::setTimeScale(1.0f);
        Object::destroy(&r->object());
        // A frame passes after the destroy so that the next run's rig, which has the same
        // priority, does not compete with this one.
        frames(1, 1.0 / fps);
    }
}

TEST_F(CameraRigTest, TheFramingBodyKeepsItsTargetInsideTheDeadZone) {
    player->transform().setPosition({0, 0, 0});
    CameraRig* r = rig("Framing", 10);
    r->lookAt = nullptr; // the framing body does not turn the camera
    r->object().transform().setPosition({0, 1, -20});
    auto* body = r->addStage<FramingBody>();
    body->cameraDistance = 10;
    body->deadZoneWidth = 0.4f;
    // With no damping the correction is complete within the frame, which lets the loop below check
    // the zone's edges after each single step.
    body->xDamping = body->yDamping = body->zDamping = 0.0f;
    frames(1);
    EXPECT_NEAR(camera->worldToViewportPoint(player->transform().position()).x, 0.5f, 1e-4f);
    EXPECT_NEAR(camera->transform().position().z, -10.0f, 1e-4f);
    const float startX = camera->transform().position().x;
    // Within the zone the camera holds still; beyond it, it keeps the target on the zone's edge.
    player->transform().setPosition({1, 0, 0});
    frames(1);
    EXPECT_NEAR(camera->transform().position().x, startX, 1e-5f);
    // A zone 0.4 wide around the middle of the view reaches from 0.3 to 0.7. Sixty steps of 0.5
    // carry the player 30 units to the right, far past what the zone alone could take up.
    for (int i = 0; i < 60; ++i) {
        player->transform().translate({0.5f, 0, 0});
        frames(1);
        const float x = camera->worldToViewportPoint(player->transform().position()).x;
        ASSERT_LE(x, 0.7f + 1e-4f) << i;
        ASSERT_GE(x, 0.3f - 1e-4f) << i;
    }
    // Being inside the zone is not enough: the target has to sit on the edge it is pushing
    // against.
    EXPECT_NEAR(camera->worldToViewportPoint(player->transform().position()).x, 0.7f, 1e-3f);
    // Damped, it falls behind while the target runs and closes in once it stops.
    body->xDamping = 0.5f;
    for (int i = 0; i < 30; ++i) {
        player->transform().translate({0.5f, 0, 0});
        frames(1);
    }
    EXPECT_GT(camera->worldToViewportPoint(player->transform().position()).x, 0.7f);
    runFor(1.0);
    EXPECT_NEAR(camera->worldToViewportPoint(player->transform().position()).x, 0.7f, 2e-3f);
    // Stages of a kind are found, replaced and removed.
    EXPECT_EQ(r->stage<FollowBody>(), nullptr);
    // A rig holds one body at a time: adding the follow body drops the framing body, and removing
    // it leaves neither.
    r->addStage<FollowBody>();
    EXPECT_EQ(r->stage<FramingBody>(), nullptr);
    r->removeStage<FollowBody>();
    EXPECT_EQ(r->stage<FollowBody>(), nullptr);
}

TEST_F(CameraRigTest, TheLiveRigOfHighestPriorityDrivesTheCameraWithABlend) {
    player->transform().setPosition({0, 0, 0});
    CameraRig* low = rig("Low", 5);
    low->addStage<FollowBody>()->followOffset = {0, 2, -10};
    low->addStage<AimStage>();
    low->lens.fieldOfView = 50;
    CameraRig* high = rig("High", 20);
    high->addStage<FollowBody>()->followOffset = {10, 2, 0};
    high->addStage<AimStage>();
    high->lens.fieldOfView = 70;
    high->lens.dutch = 20;
    high->blendTime = 1.0f;
    high->object().setActive(false);
    frames(1);
    EXPECT_EQ(engine_->cameraRigs().liveRig(), low);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
    // Looking at the player from behind it.
    EXPECT_LT(maths::angle(camera->transform().rotation(), maths::lookRotation({0, -2, 10})), 0.01f);
    high->object().setActive(true);
    runFor(0.5);
    EXPECT_EQ(engine_->cameraRigs().liveRig(), high);
    EXPECT_TRUE(engine_->cameraRigs().isBlending());
    EXPECT_NEAR(camera->fieldOfView, 60.0f, 1.0f);
    runFor(0.6);
    EXPECT_FALSE(engine_->cameraRigs().isBlending());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 70.0f);
    EXPECT_LT(glm::distance(camera->transform().position(), glm::vec3(10, 2, 0)), 1e-4f);
    // The dutch angle rolls the picture, not the rig's own object.
    EXPECT_NEAR(maths::angle(camera->transform().rotation(), high->object().transform().rotation()), 20.0f,
                0.01f);
    // The main rig switched off: back to the other one.
    high->object().setActive(false);
    runFor(1.0);
    EXPECT_EQ(engine_->cameraRigs().liveRig(), low);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
    // A new camera (the next scene's) cuts to its rig: no sweep in from the old camera's picture.
    Object::destroy(&camera->object());
    Object::destroy(&low->object());
    frames(1);
    Object* next = Object::create("Next Camera");
    next->tag = "MainCamera";
    Camera* fresh = next->addComponent<Camera>();
    high->object().setActive(true);
    frames(1);
    EXPECT_LT(glm::distance(fresh->transform().position(), glm::vec3(10, 2, 0)), 1e-4f);
}

TEST_F(CameraRigTest, ScenesGiveRigsTheirStagesAndTheNoiseShakesThePicture) {
    const auto spec = nlohmann::json::parse(R"({"name": "Rig", "components": [{"type": "CameraRig",
        "follow": "@Rig/Target", "lens": {"fieldOfView": 40},
        "followBody": {"followOffset": [0, 3, -6], "xDamping": 0.2},
        "aim": {"lookaheadTime": 0.3}, "noise": {"amplitudeGain": 2, "frequencyGain": 3}}],
        "children": [{"name": "Target"}]})");
    Object* o = Template::fromJson(spec, "inline")->instantiate();
    ASSERT_NE(o, nullptr);
    auto* r = o->getComponent<CameraRig>();
    ASSERT_NE(r->stage<FollowBody>(), nullptr);
    EXPECT_FLOAT_EQ(r->stage<FollowBody>()->followOffset.y, 3.0f);
    EXPECT_FLOAT_EQ(r->stage<AimStage>()->lookaheadTime, 0.3f);
    ASSERT_NE(r->stage<NoiseStage>(), nullptr);
    frames(10);
    // The noise moves the picture about the rig's own place.
    const float off = glm::distance(camera->transform().position(), o->transform().position());
    EXPECT_GT(off, 1e-4f);
    EXPECT_LT(off, 0.5f);
    // With the gain at zero a single frame has to bring the camera back onto the rig's object,
    // which shows that the noise never builds up in the rig's own pose.
    r->stage<NoiseStage>()->amplitudeGain = 0.0f;
    frames(1);
    EXPECT_LT(glm::distance(camera->transform().position(), o->transform().position()), 1e-5f);

    // In scene data two bodies on one rig are an error, unlike addStage, where the later one
    // replaces the earlier.
    const auto twoBodies = nlohmann::json::parse(R"({"name": "Bad", "components": [{"type": "CameraRig",
        "followBody": {}, "framingBody": {}}]})");
    EXPECT_THROW(SceneLoader::buildTree(twoBodies, "bad.json"), SceneError);
    const auto unknownField = nlohmann::json::parse(R"({"name": "Bad", "components": [{"type": "CameraRig",
        "noise": {"amplitude": 1}}]})");
    // Caught by hand because the message matters too: it has to name the field that was not
    // recognised. ADD_FAILURE covers the case where nothing is thrown.
    try {
        SceneLoader::buildTree(unknownField, "bad.json");
        ADD_FAILURE();
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("amplitude"), std::string::npos) << e.what();
    }
}

// The collider pulls the camera in front of what stands between it and the target (a trigger does not
// count) and never inside it; once the view is clear the body takes it back out with its own damping.
TEST_F(CameraRigTest, TheColliderKeepsTheCameraInFrontOfWhatBlocksTheView) {
    player->transform().setPosition({0, 0, 0});
    CameraRig* r = rig("Follow", 10);
    r->blendTime = 0.0f;
    r->addStage<FollowBody>()->followOffset = {0, 1, -10};
    auto* collider = r->addStage<CameraCollider>();
    collider->clearance = 0.3f;
    const auto wall = [](const char* name, glm::vec3 at, glm::vec3 size, bool trigger) {
        Object* o = Object::create(name);
        o->transform().setPosition(at);
        auto* box = o->addComponent<BoxCollider>();
        box->setSize(size);
        box->setIsTrigger(trigger);
        return o;
    };
    Object* glass = wall("Glass", {0, 1, -5}, {10, 10, 0.5f}, true);
    frames(2);
    EXPECT_NEAR(camera->transform().position().z, -10.0f, 1e-3f) << "a trigger does not block";
    Object::destroy(glass);
    // Behind the player and also beside the line of sight: in front of both, out of both.
    Object* back = wall("Back", {0, 1, -5}, {10, 10, 0.5f}, false);
    Object* side = wall("Side", {0.45f, 1, -4.4f}, {0.5f, 10, 1}, false);
    frames(2);
    const glm::vec3 at = camera->transform().position();
    EXPECT_GT(at.z, -4.75f);
    EXPECT_GT(at.z, -4.0f) << "stepped clear of the side wall";
    EXPECT_LT(at.z, -1.0f);
    EXPECT_FALSE(Physics::checkSphere(at, 0.29f)) << "inside nothing";
    EXPECT_FALSE(Physics::raycast(player->transform().position() + glm::vec3(0, 1, 0),
                                  at - player->transform().position() - glm::vec3(0, 1, 0),
                                  glm::distance(at, player->transform().position() + glm::vec3(0, 1, 0))));
    Object::destroy(back);
    Object::destroy(side);
    frames(3);
    EXPECT_LT(camera->transform().position().z, at.z - 0.1f) << "backs out";
    EXPECT_GT(camera->transform().position().z, -9.0f) << "damped, not at once";
    runFor(1.5);
    EXPECT_NEAR(camera->transform().position().z, -10.0f, 0.05f);
}

// Pulled in, the collider's camera also climbs: the less room behind the target, the higher (a wall
// nearer than the minimum distance leaves it right above the target, that far off), never into what is
// above it, looking ahead of the target as it climbs; with nothing in the way it keeps its place. The
// climb moves per second, and eases back down once the wall is gone.
TEST_F(CameraRigTest, APulledInCameraClimbsClearOfWhatIsAboveIt) {
    struct Box {
        glm::vec3 at, size;
    };
    const Box behind{{0, 1, -2.1f}, {6, 6, 0.4f}};  // its face 1.9 from the target: pulled in to 1.6
    const Box close{{0, 1, -0.7f}, {6, 6, 0.4f}};   // its face 0.5 from the target: nearer than 1
    const Box ceiling{{0, 1.6f, -1}, {6, 0.4f, 6}}; // its underside 1.4 up
    struct Case {
        const char* name;
        std::vector<Box> boxes;
        float y, z; // where the camera settles
        bool eases; // into its climb (not held up at once to the minimum distance)
    };
    const Case cases[] = {
        {"nothing in the way", {}, 1.0f, -4.0f, false},
        {"a wall behind", {behind}, 1.0f + 0.8f, -1.6f, true}, // pulled 0.8 of the way in: 0.8 of riseHeight
        // Pulled all the way in: the whole riseHeight, and held up at once the minimum distance off.
        {"a wall nearer than the minimum distance", {close}, 1.0f + 1.0f, -0.2f, false},
        {"a wall behind and a low ceiling", {behind, ceiling}, 1.4f - 0.3f, -1.6f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const double fps : {30.0, 120.0}) {
            SetUp(); // a fresh engine
            CameraRig* r = rig("Follow", 10);
            r->blendTime = 0.0f;
            r->addStage<FollowBody>()->followOffset = {0, 1, -4};
            r->addStage<AimStage>()->trackedObjectOffset = {0, 1, 0};
            auto* collider = r->addStage<CameraCollider>();
            collider->riseHeight = 1.0f;
            seconds(1.0, fps);
            std::vector<Object*> boxes;
            for (const Box& b : c.boxes) {
                boxes.push_back(Object::create("Box"));
                boxes.back()->transform().setPosition(b.at);
                boxes.back()->addComponent<BoxCollider>()->setSize(b.size);
            }
            seconds(0.1, fps);
            const glm::vec3 early = camera->transform().position();
            EXPECT_GE(glm::distance(early, glm::vec3(0, 1, 0)), collider->minimumDistance - 1e-3f);
            seconds(2.0, fps);
            const glm::vec3 at = camera->transform().position();
            EXPECT_NEAR(at.y, c.y, 0.02f) << fps << " fps";
            EXPECT_NEAR(at.z, c.z, 0.02f) << fps << " fps";
            EXPECT_FALSE(Physics::checkSphere(at, 0.29f)) << "inside nothing";
            EXPECT_GE(glm::distance(at, glm::vec3(0, 1, 0)), collider->minimumDistance - 1e-3f);
            if (c.boxes.empty()) continue;
            if (c.eases) {
                EXPECT_LT(early.y, c.y - 0.2f) << "the climb eases in";
            }
            if (c.y > 1.2f) {
                const glm::vec3 look = camera->transform().forward();
                EXPECT_LT(look.y, -0.3f) << "looks down";
                EXPECT_GT(look.z, 0.3f) << "and ahead of the target";
            }
            for (Object* o : boxes)
                Object::destroy(o);
            seconds(2.0, fps);
            EXPECT_NEAR(camera->transform().position().y, 1.0f, 0.05f) << "back down once the way is clear";
        }
    }
}

// Lazy, the camera is drawn after the target: a target that runs one way has the camera come round
// behind it, at the offset's distance and height; one that only turns on the spot leaves it where it is.
TEST_F(CameraRigTest, ALazyFollowComesRoundBehindARunningTarget) {
    player->transform().setPosition({0, 0, 0});
    CameraRig* r = rig("Lazy", 10);
    r->blendTime = 0.0f;
    auto* body = r->addStage<FollowBody>();
    body->followOffset = {0, 3, -8};
    body->binding = FollowBinding::Lazy;
    body->xDamping = body->yDamping = body->zDamping = 0.3f;
    frames(1);
    EXPECT_LT(glm::distance(camera->transform().position(), glm::vec3(0, 3, -8)), 1e-3f) << "cuts in behind";
    // Turning on the spot: the camera keeps its side.
    player->transform().setRotation(maths::euler({0, 90, 0}));
    runFor(1.0);
    EXPECT_LT(glm::distance(camera->transform().position(), glm::vec3(0, 3, -8)), 1e-2f);
    // Running east (+x) for four seconds: the camera ends up west of it, 8 back and 3 up.
    for (int i = 0; i < 240; ++i) {
        player->transform().setPosition(player->transform().position() + glm::vec3(0.1f, 0, 0));
        frames(1);
    }
    const glm::vec3 d = camera->transform().position() - player->transform().position();
    EXPECT_LT(std::abs(d.z), 1.5f);
    EXPECT_NEAR(d.x, -8.0f, 0.5f);
    EXPECT_NEAR(d.y, 3.0f, 1e-2f);
}

// A framing camera keeps its rotation: its aim stage would move the framed target and the two would
// chase each other round (a camera turning over its target, in the end).
TEST_F(CameraRigTest, AFramingCameraIsNotTurnedByItsAim) {
    player->transform().setPosition({0, 0, 0});
    CameraRig* r = rig("Framing", 10);
    r->object().transform().setPosition({0, 3, -6});
    r->object().transform().setRotation(maths::euler({18, 0, 0}));
    auto* framing = r->addStage<FramingBody>();
    framing->cameraDistance = 7;
    framing->trackedObjectOffset = {0, 1, 0};
    r->addStage<AimStage>()->lookaheadTime = 0.2f;
    for (int i = 0; i < 60 * 30; ++i) { // thirty seconds of bobbing on the spot
        player->transform().setPosition({0, 0.1f * static_cast<float>(i % 7), 0});
        frames(1);
    }
    EXPECT_LT(maths::angle(camera->transform().rotation(), maths::euler({18, 0, 0})), 0.01f);
    const glm::vec3 p = camera->worldToViewportPoint(player->transform().position() + glm::vec3(0, 1, 0));
    EXPECT_NEAR(p.x, 0.5f, 0.02f);
    EXPECT_NEAR(p.y, 0.5f, 0.1f);
}

// The effect shakes the camera on its object or the nearest one above it, else the main camera; never
// another one.
TEST_F(CameraRigTest, AnEarthquakeShakesItsCameraUntilSwitchedOff) {
    Object* second = Object::create("Second Camera");
    Camera* other = second->addComponent<Camera>();
    Object* underMain = Object::create("Quake");
    underMain->setParent(&camera->object());
    Object* underSecond = Object::create("Quake");
    underSecond->setParent(second);
    const struct {
        const char* where;
        Object* on;
        Camera* shaken;
    } cases[] = {{"on the main camera", &camera->object(), camera},
                 {"under the second camera", underSecond, other},
                 {"under the main camera", underMain, camera},
                 {"on an object of its own", Object::create("Loose"), camera}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Camera* still = c.shaken == camera ? other : camera;
        auto* quake = c.on->addComponent<EarthquakeEffect>();
        frames(5);
        EXPECT_GT(glm::length(c.shaken->shakeOffset), 1e-4f);
        EXPECT_LE(glm::length(c.shaken->shakeOffset), quake->amplitude * 1.5f);
        EXPECT_EQ(still->shakeOffset, glm::vec3(0.0f));
        quake->setEnabled(false);
        EXPECT_EQ(c.shaken->shakeOffset, glm::vec3(0.0f));
    }
}

} // namespace
