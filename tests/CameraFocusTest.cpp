#include "EngineFixture.h"

#include "CameraPlayerFocus.h"
#include "Parkour_Asset/Script/BackgroundQuadController.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// A slow framing rig 10 units behind the player, looking along +Z, with a focus keeper on it.
class CameraFocusTest : public EngineFixture {
protected:
    Camera* camera = nullptr;
    Object* player = nullptr;
    // Set by makeFocus to the rig it made last. It is null before the first call and must not be
    // used after its object is destroyed until makeFocus runs again.
    CameraRig* rig = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        // Fixes the aspect at 16:9, which the viewport positions and the expected width of the
        // quad depend on.
        Input::setScreenSize(1280, 720);
        Object* cam = Object::create("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->addComponent<Camera>();
        camera->fieldOfView = 60.0f;
        player = Object::create("Player");
        player->tag = "Player";
        player->transform().setPosition({0, 0, 0});
    }
    // Builds a rig with a damping of 2 on each axis and runs one frame so that it takes effect.
    // With false no keeper is added and the result is null, but rig is still set.
    CameraPlayerFocus* makeFocus(bool withFocus = true) {
        Object* o =
            Template::fromJson(nlohmann::json::parse(R"({"name": "Framing Rig", "position": [0, 0, -10],
            "components": [{"type": "CameraRig", "lens": {"fieldOfView": 60}, "blendTime": 0,
              "framingBody": {"cameraDistance": 10, "xDamping": 2, "yDamping": 2, "zDamping": 2}}]})"),
                               "inline")
                ->instantiate();
        rig = o->getComponent<CameraRig>();
        rig->follow = player;
        CameraPlayerFocus* focus = withFocus ? o->addComponent<CameraPlayerFocus>() : nullptr;
        frames(1);
        return focus;
    }
    // Has no null check, so the current rig must have a framing body.
    FramingBody& body() const { return *rig->stage<FramingBody>(); }
    // 0 is the left edge of the screen and 1 the right, so a value above 1 means the player has
    // left the view.
    float viewX() const { return camera->worldToViewportPoint(player->transform().position()).x; }
};

TEST_F(CameraFocusTest, ARunnerDashingSidewaysStaysInsideThePaddedArea) {
    // Without the focus keeper the slow rig loses a player running 30 units a second.
    makeFocus(false);
    float widest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        player->transform().translate({0.5f, 0, 0});
        frames(1);
        widest = std::max(widest, viewX());
    }
    // Proves the run is hard enough to lose the player; without this the padded check below could
    // pass with a keeper that does nothing.
    EXPECT_GT(widest, 1.0f);
    // The first rig goes before the second is made, so that the two do not compete for the camera.
    Object::destroy(&rig->object());
    player->transform().setPosition({0, 0, 0});
    frames(1);

    CameraPlayerFocus* focus = makeFocus();
    runFor(1.5); // the camera comes back from where the first rig left it
    EXPECT_FALSE(focus->isRefocusing());
    widest = 0.0f;
    int refocused = 0;
    for (int i = 0; i < 60; ++i) {
        player->transform().translate({0.5f, 0, 0});
        frames(1);
        widest = std::max(widest, viewX());
        // Adds 1 for each frame spent refocusing, so the keeper must be at work for more than half
        // of the 60 frames.
        refocused += focus->isRefocusing();
    }
    // With a padding of 0.15 the player may reach 0.86 of the width, including the 0.01 of slack.
    EXPECT_LE(widest, 1.0f - focus->screenBoundaryPadding + 0.01f);
    EXPECT_GT(refocused, 30);
    // Standing still, the player is steady: the damping eases back over half a second after half a
    // second, and ends exactly where it was.
    bool eased = false;
    int left = 0;
    // The limit of 70 only keeps a keeper that never settles from hanging the test. The real bound
    // is 61 below: 30 steady frames, 30 easing frames and one to spare.
    for (; focus->isRefocusing() && left < 70; ++left) {
        // A value strictly between the quick 0.5 and the original 2 shows that the damping was
        // eased and did not jump back.
        eased |= body().xDamping > 0.5f && body().xDamping < 2.0f;
        frames(1);
    }
    EXPECT_LE(left, 61);
    EXPECT_TRUE(eased);
    EXPECT_EQ(body().xDamping, 2.0f);
    EXPECT_EQ(body().yDamping, 2.0f);
    EXPECT_EQ(body().zDamping, 2.0f);
}

TEST_F(CameraFocusTest, AFallQuickensTheCameraByItsSpeed) {
    struct Case {
        float speed;
        bool refocus;
        float yDamping;
    };
    // A fall at 8 leaves the damping alone, one at 12 lowers it to 0.5 on both axes checked, and
    // one at 20 lowers the vertical damping further to 0.1 while the sideways one stays at 0.5.
    for (const Case c : {Case{8, false, 2.0f}, Case{12, true, 0.5f}, Case{20, true, 0.1f}}) {
        SCOPED_TRACE(c.speed);
        player->transform().setPosition({0, 0, 0});
        CameraPlayerFocus* focus = makeFocus();
        frames(3);
        // The keeper measures speed from movement over one frame, so the player is dropped by
        // exactly one frame's distance at the wanted speed.
        player->transform().translate({0, -c.speed * static_cast<float>(kDt), 0});
        frames(1);
        EXPECT_NEAR(focus->fallSpeed, c.speed, 1e-3f);
        EXPECT_EQ(focus->isRefocusing(), c.refocus);
        EXPECT_FLOAT_EQ(body().yDamping, c.yDamping);
        EXPECT_FLOAT_EQ(body().xDamping, c.refocus ? 0.5f : 2.0f);
        // Paused, nothing is measured as a fall and nothing is pushed.
        Time::setTimeScale(0.0f);
        frames(1);
        EXPECT_EQ(focus->fallSpeed, 0.0f);
        EXPECT_FALSE(focus->isPlayerFalling);
        Time::setTimeScale(1.0f);
        Object::destroy(&rig->object());
        frames(1);
    }
}

TEST_F(CameraFocusTest, TheEdgeBandIsStrictAndMissingPartsAreReported) {
    CameraPlayerFocus* focus = makeFocus();
    frames(2);
    // The depth of the player is kept so that the viewport points below turn back into world
    // positions at the same distance from the camera.
    const float depth = camera->worldToViewportPoint(player->transform().position()).z;
    player->transform().setPosition(camera->viewportToWorldPoint({0.15f + 1e-3f, 0.5f, depth}));
    EXPECT_FALSE(focus->IsPlayerNearScreenEdge());
    player->transform().setPosition(camera->viewportToWorldPoint({0.15f - 1e-3f, 0.5f, depth}));
    EXPECT_TRUE(focus->IsPlayerNearScreenEdge());
    // The edge question is answered at once from the current positions, but refocusing starts only
    // when a frame runs.
    frames(1);
    EXPECT_TRUE(focus->isRefocusing());

    // A rig with a follow body gets a framing body at the offset's distance.
    Log::clear();
    Object* o = Template::fromJson(nlohmann::json::parse(R"({"name": "Follow Rig", "components": [
        {"type": "CameraRig", "followBody": {"followOffset": [0, 3, -4]}}, {"type": "CameraPlayerFocus"}]})"),
                                   "inline")
                    ->instantiate();
    auto* swapped = o->getComponent<CameraRig>();
    // No frame has run since the rig was made, so the swap happens while the object is being
    // built. The distance of 5 is the length of the offset (0, 3, -4).
    EXPECT_EQ(swapped->stage<FollowBody>(), nullptr);
    ASSERT_NE(swapped->stage<FramingBody>(), nullptr);
    EXPECT_FLOAT_EQ(swapped->stage<FramingBody>()->cameraDistance, 5.0f);
    EXPECT_EQ(swapped->stage<FramingBody>()->trackedObjectOffset, glm::vec3(0, 1, 0));
    EXPECT_TRUE(Log::contains("no framing body found"));

    // No player anywhere: an error, and the keeper stays idle.
    player->tag = "Untagged";
    Log::clear();
    auto* lonely = o->addComponent<CameraPlayerFocus>();
    frames(2);
    EXPECT_TRUE(Log::contains("no object with the \"Player\" tag was found"));
    EXPECT_FALSE(lonely->isRefocusing());
}

// --- the background quad ---

class BackgroundQuadTest : public CameraFocusTest {
protected:
    Object* quad = nullptr;
    BackgroundQuadController* bq = nullptr;
    // The keeper's fields are filled in before its first frame, which is when it sizes the quad. A
    // null rig is allowed and means the quad takes its size from the main camera once.
    void makeQuad(CameraRig* withRig) {
        quad = Object::create("Backdrop");
        Object* o = Object::create("Backdrop Keeper");
        bq = o->addComponent<BackgroundQuadController>();
        bq->quadTransform = quad;
        bq->quadDistance = 20.0f;
        bq->virtualCamera = withRig;
        frames(1);
    }
    // Height of the view at a distance: at 60 degrees and 20 units it is 40 times tan 30, about
    // 23.09.
    static float height(float fov, float distance) {
        return 2.0f * distance * std::tan(glm::radians(fov * 0.5f));
    }
};

TEST_F(BackgroundQuadTest, TheQuadFillsTheViewInFrontOfTheCameraAndFollowsTheLens) {
    makeFocus(false);
    makeQuad(rig);
    frames(1);
    const float h = height(60.0f, 20.0f) * 1.2f;
    EXPECT_NEAR(quad->transform().localScale().x, h * 1280.0f / 720.0f, 1e-3f);
    EXPECT_NEAR(quad->transform().localScale().y, h, 1e-4f);
    EXPECT_EQ(quad->transform().localScale().z, 1.0f);
    const Transform& cam = camera->transform();
    EXPECT_LT(glm::distance(quad->transform().position(), cam.position() + cam.forward() * 20.0f), 1e-4f);
    EXPECT_LT(glm::distance(quad->transform().forward(), -cam.forward()), 1e-5f);

    rig->lens.fieldOfView = 40.0f;
    frames(1);
    EXPECT_NEAR(quad->transform().localScale().y, height(40.0f, 20.0f) * 1.2f, 1e-4f);
    // A change below the tolerance is no change.
    const float before = quad->transform().localScale().y;
    rig->lens.fieldOfView = 40.0f + 1e-6f * 40.0f * 0.5f;
    frames(1);
    EXPECT_EQ(quad->transform().localScale().y, before);
}

TEST_F(BackgroundQuadTest, WithoutARigItIsSizedOnceAndWithoutACameraItWarns) {
    makeQuad(nullptr);
    const float sized = quad->transform().localScale().y;
    EXPECT_NEAR(sized, height(60.0f, 20.0f) * 1.2f, 1e-4f);
    camera->fieldOfView = 30.0f;
    frames(2);
    EXPECT_EQ(quad->transform().localScale().y, sized);

    Object::destroy(&camera->object());
    frames(1);
    Log::clear();
    makeQuad(nullptr);
    EXPECT_TRUE(Log::contains("no main camera"));
    EXPECT_EQ(quad->transform().localScale(), glm::vec3(1.0f));
}

} // namespace
