#include "EngineFixture.h"

#include "Brask/CameraAutoRotate.h"
#include "Camera Setting/Scripts/CameraRotate.h"
#include "CameraEffectsManager2D.h"
#include "RagdollCameraSwitcher.h"
#include "Scripts/Camera/IsometricCamera.h"
#include "SimpleCameraFollow.h"
#include "Tovin_Characters/RotateCamera.h"

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraRigs.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

class CameraPresetsTest : public EngineFixture {
protected:
    Object* player = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        Object* cam = Object::create("Main Camera");
        cam->tag = "MainCamera";
        cam->addComponent<Camera>();
        player = Object::create("Player");
    }
    static Object* make(const char* json) {
        return Template::fromJson(nlohmann::json::parse(json), "inline")->instantiate();
    }
    void seconds(double s, double fps) { frames(static_cast<int>(std::lround(s * fps)), 1.0 / fps); }
    // The presets panel on a follow rig (offset (0, 2, -6), damping X 1, Y 3, Z 1, field of view 50).
    CameraEffectsManager2D* makePanel(bool followBody = true) {
        Object* o = make(followBody ? R"({"name": "Rig", "components": [{"type": "CameraRig",
            "lens": {"fieldOfView": 50}, "followBody": {"followOffset": [0, 2, -6], "xDamping": 1,
            "yDamping": 3, "zDamping": 1}, "noise": {"amplitudeGain": 0}}]})"
                                    : R"({"name": "Rig", "components": [{"type": "CameraRig",
            "lens": {"fieldOfView": 50}, "framingBody": {}}]})");
        auto* panel = o->addComponent<CameraEffectsManager2D>();
        panel->virtualCamera = o->getComponent<CameraRig>();
        frames(1);
        return panel;
    }
};

TEST_F(CameraPresetsTest, PresetsAtOnceSetTheirValuesAndResetBringsBackTheFirstOnes) {
    CameraEffectsManager2D* panel = makePanel();
    CameraRig& rig = *panel->virtualCamera;
    FollowBody& body = *rig.stage<FollowBody>();
    NoiseStage& noise = *rig.stage<NoiseStage>();
    struct Case {
        const char* name;
        void (CameraEffectsManager2D::*preset)();
        std::function<void()> check;
    };
    const Case cases[] = {
        {"shoulder left", &CameraEffectsManager2D::SwitchToOverShoulderLeft,
         [&] { EXPECT_EQ(body.followOffset, glm::vec3(-1, 2, -3)); }},
        {"shoulder right", &CameraEffectsManager2D::SwitchToOverShoulderRight,
         [&] { EXPECT_EQ(body.followOffset, glm::vec3(1, 2, -3)); }},
        {"pull-back", &CameraEffectsManager2D::DramaticPullBack,
         [&] {
             EXPECT_EQ(body.followOffset, glm::vec3(0, 7, -16));
             EXPECT_EQ(rig.lens.fieldOfView, 60.0f);
         }},
        {"top-down", &CameraEffectsManager2D::SwitchToTopDownView,
         [&] {
             EXPECT_EQ(body.followOffset, glm::vec3(0, 10, 0));
             EXPECT_LT(glm::distance(rig.object().transform().forward(), glm::vec3(0, -1, 0)), 1e-5f);
         }},
        {"heavy shake", &CameraEffectsManager2D::StartHeavyShake,
         [&] {
             EXPECT_EQ(noise.amplitudeGain, 3.0f);
             EXPECT_EQ(noise.frequencyGain, 3.0f);
         }},
        {"small shake", &CameraEffectsManager2D::StartSmallShake,
         [&] { EXPECT_EQ(noise.amplitudeGain, 1.0f); }},
        {"stop shake", &CameraEffectsManager2D::StopShake, [&] { EXPECT_EQ(noise.frequencyGain, 0.0f); }},
        {"dutch", &CameraEffectsManager2D::EnableDutchTilt, [&] { EXPECT_EQ(rig.lens.dutch, 20.0f); }},
        {"no dutch", &CameraEffectsManager2D::DisableDutchTilt, [&] { EXPECT_EQ(rig.lens.dutch, 0.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (panel->*c.preset)();
        c.check();
    }
    panel->StartHeavyShake();
    panel->EnableDutchTilt();
    panel->ResetCamera();
    EXPECT_EQ(body.followOffset, glm::vec3(0, 2, -6));
    EXPECT_EQ(glm::vec3(body.xDamping, body.yDamping, body.zDamping), glm::vec3(1, 3, 1));
    EXPECT_EQ(rig.lens.fieldOfView, 50.0f);
    EXPECT_EQ(rig.lens.dutch, 0.0f);
    EXPECT_EQ(noise.amplitudeGain, 0.0f);
    EXPECT_EQ(rig.object().transform().rotation(), glm::quat(1, 0, 0, 0));

    panel->FocusOnTarget(player);
    EXPECT_EQ(rig.follow.get(), player);
    EXPECT_EQ(rig.lookAt.get(), player);
    // Called every frame, the turn goes at its speed per second at any frame rate.
    for (double fps : {30.0, 120.0}) {
        player->transform().setRotation(glm::quat(1, 0, 0, 0));
        frames(1, 1.0 / fps);
        for (int i = 0; i < static_cast<int>(fps); ++i) {
            panel->RotateAroundTarget({0, 1, 0}, 45.0f);
            frames(1, 1.0 / fps);
        }
        EXPECT_NEAR(player->transform().eulerAngles().y, 45.0f, 1e-2f) << fps;
    }
}

TEST_F(CameraPresetsTest, TimedPresetsGlideAndOverlapAsEachWrites) {
    CameraEffectsManager2D* panel = makePanel();
    CameraRig& rig = *panel->virtualCamera;
    FollowBody& body = *rig.stage<FollowBody>();

    // Zoom-out after a focus pull goes back to the first field of view.
    panel->FocusPull();
    runFor(1.5);
    EXPECT_EQ(rig.lens.fieldOfView, 30.0f);
    panel->ZoomOut();
    runFor(0.5);
    EXPECT_EQ(rig.lens.fieldOfView, 50.0f);

    // Pressed 0.2 s into a focus pull, the zoom-out ends 0.5 s later at the first field of view; then the
    // focus pull alone goes on and ends at its own.
    panel->FocusPull();
    runFor(0.2);
    panel->ZoomOut();
    runFor(0.5);
    EXPECT_NEAR(rig.lens.fieldOfView, 50.0f, 2.0f);
    runFor(0.1);
    EXPECT_LT(rig.lens.fieldOfView, 45.0f);
    runFor(0.8);
    EXPECT_EQ(rig.lens.fieldOfView, 30.0f);
    panel->Zoom_Range(70.0f);
    runFor(0.25);
    EXPECT_NEAR(rig.lens.fieldOfView, 50.0f, 0.5f);
    runFor(0.25);
    EXPECT_EQ(rig.lens.fieldOfView, 70.0f);

    // Slow follow: Y and Z take the X damping in the first frame, all three reach 5 after 0.5 s.
    panel->SlowFollow();
    EXPECT_EQ(body.yDamping, 1.0f);
    EXPECT_EQ(body.zDamping, 1.0f);
    runFor(0.5);
    EXPECT_EQ(glm::vec3(body.xDamping, body.yDamping, body.zDamping), glm::vec3(5.0f));

    // A reset during a dolly move: the move goes on and ends at its own target.
    panel->DollyMoveRight();
    runFor(0.2);
    panel->ResetCamera();
    runFor(0.4);
    EXPECT_EQ(body.followOffset, glm::vec3(3, 2, -6));
    panel->DollyMoveLeft();
    runFor(0.5);
    EXPECT_EQ(body.followOffset, glm::vec3(-3, 2, -6));

    // Without a follow body the offset and damping presets do nothing.
    CameraEffectsManager2D* framed = makePanel(false);
    framed->DollyMoveLeft();
    framed->SlowFollow();
    framed->SwitchToOverShoulderLeft();
    framed->ZoomIn();
    runFor(0.5);
    EXPECT_EQ(framed->virtualCamera->lens.fieldOfView, 30.0f);
    EXPECT_EQ(framed->virtualCamera->stage<FollowBody>(), nullptr);
}

TEST_F(CameraPresetsTest, TheRagdollSwitchPushesEveryLiveBodyAndHandsTheCameraToTheHips) {
    SceneManager::loadSceneNow(fixture("Scenes/RagdollSwitch.json"));
    frames(2);
    Object* mainRig = Object::find("Main Rig");
    ASSERT_NE(mainRig, nullptr);
    auto tpl = Template::load("Templates/Ragdoll.json");
    ASSERT_TRUE(tpl);
    Object* ragdoll = tpl->instantiate();
    std::vector<Rigidbody*> live = ragdoll->getComponentsInChildren<Rigidbody>();
    ASSERT_EQ(live.size(), 3u);
    Rigidbody* spare = ragdoll->findChild("Hips/Spare Arm")->getComponent<Rigidbody>();
    for (Rigidbody* b : live) {
        b->setVelocity({4, 6, 0});
        b->setAngularVelocity({0, 3, 0});
        b->setUseGravity(false);
    }
    frames(3); // its start, then the next physics steps
    for (Rigidbody* b : live) {
        SCOPED_TRACE(b->object().name);
        EXPECT_TRUE(b->useGravity());
        // Stopped, then 15000 N down for one 0.02 s step, then gravity.
        const float pushed = -RagdollCameraSwitcher::kPushForce * Time::fixedDeltaTime / b->mass();
        EXPECT_NEAR(b->velocity().x, 0.0f, 1e-3f);
        EXPECT_NEAR(glm::length(b->angularVelocity()), 0.0f, 1e-3f);
        EXPECT_LT(b->velocity().y, pushed * 0.95f);
        EXPECT_GT(b->velocity().y, pushed - 2.0f);
    }
    EXPECT_EQ(spare->velocity(), glm::vec3(0.0f)); // switched off: not one of the ragdoll's live bodies
    EXPECT_FALSE(mainRig->activeSelf());
    Object* made = Object::find("Ragdoll Cam");
    ASSERT_NE(made, nullptr);
    auto* rig = made->getComponent<CameraRig>();
    EXPECT_EQ(rig->follow.get(), ragdoll->findChild("Hips"));
    EXPECT_EQ(rig->lookAt.get(), ragdoll->findChild("Hips"));
    frames(1);
    EXPECT_EQ(engine_->cameraRigs().liveRig(), rig);

    // A ragdoll without that bone is followed itself; with no main rig left, a warning says so.
    Log::clear();
    Object* plain = tpl->instantiate();
    auto* sw = plain->getComponent<RagdollCameraSwitcher>();
    sw->boneToFollow = "Pelvis";
    frames(1);
    EXPECT_TRUE(Log::contains("no camera rig tagged \"MainVCam\""));
    std::vector<CameraRig*> rigs = Object::findObjectsOfType<CameraRig>();
    ASSERT_EQ(rigs.size(), 2u);
    EXPECT_EQ(rigs.back()->follow.get(), plain);
}

TEST_F(CameraPresetsTest, OrbitsTurnAtTheirRatePerSecondAtAnyFrameRate) {
    for (double fps : {30.0, 120.0}) {
        SCOPED_TRACE(fps);
        // The auto-rotating camera: 20 degrees a second round the target, looking at it.
        Object* cam = Object::create("Orbit");
        cam->transform().setPosition({0, 3, -8});
        auto* orbit = cam->addComponent<CameraAutoRotate>();
        orbit->target = player;
        frames(1, 1.0 / fps);
        const float y0 = cam->transform().eulerAngles().y;
        seconds(2.0, fps);
        EXPECT_NEAR(maths::deltaAngle(y0, cam->transform().eulerAngles().y), 40.0f, 0.05f);
        EXPECT_NEAR(glm::distance(cam->transform().position(), glm::vec3(0)),
                    glm::length(glm::vec3(0, 3, -8)), 1e-3f);
        EXPECT_NEAR(cam->transform().position().y, 3.0f, 1e-4f);
        // A yaw range stops it at its bound.
        orbit->maxRotationAngle = 90.0f;
        seconds(5.0, fps);
        EXPECT_NEAR(cam->transform().eulerAngles().y, 90.0f, 1e-3f);
        // A range below 0 reads the yaw with its sign: from -30 it turns on to -10, it does not jump.
        orbit->minRotationAngle = -90.0f;
        orbit->maxRotationAngle = 0.0f;
        cam->transform().setPosition(glm::vec3(maths::angleAxis(-30.0f, {0, 1, 0}) * glm::vec3(0, 3, -8)));
        cam->transform().lookAt({0, 0, 0});
        seconds(1.0, fps);
        EXPECT_NEAR(maths::deltaAngle(0.0f, cam->transform().eulerAngles().y), -10.0f, 0.05f);
        Object::destroy(cam);

        // The mouse-driven orbit: one mouse move turns it by the same amount and it eases there alike.
        Input::injectMouseMove({100, 100});
        frames(1, 1.0 / fps);
        Object* rotor = Object::create("Rotor");
        rotor->transform().setPosition({0, 0, -5});
        rotor->transform().setRotation(maths::euler({20, -30, 0}));
        auto* mouse = rotor->addComponent<CameraRotate>();
        mouse->targetObject = player;
        frames(2, 1.0 / fps);
        // Started turned left and tilted down: it keeps that turn.
        EXPECT_NEAR(mouse->yaw(), -30.0f, 1e-3f);
        EXPECT_NEAR(mouse->pitch(), 20.0f, 1e-3f);
        EXPECT_LT(maths::angle(rotor->transform().rotation(), maths::euler({20, -30, 0})), 0.01f);
        Input::injectMouseMove({150, 100}); // 50 pixels: 5 on "Mouse X", 20 degrees
        frames(1, 1.0 / fps);
        EXPECT_NEAR(mouse->yaw(), -10.0f, 1e-3f);
        seconds(0.2, fps);
        const float turned = maths::angle(rotor->transform().rotation(), maths::euler({20, -30, 0}));
        // 0.1 of the way each fiftieth of a second: 1 - 0.9^10 of it after a fifth of a second (plus a
        // frame).
        const float share = 1.0f - std::pow(0.9f, static_cast<float>((0.2 + 1.0 / fps) / 0.02));
        EXPECT_NEAR(turned, 20.0f * share, 0.3f);
        // A big move down and a scroll stay inside the pitch and distance limits.
        Input::injectMouseMove({150, -5000});
        Input::injectMouseWheel(-50.0f);
        seconds(3.0, fps);
        EXPECT_EQ(std::abs(mouse->pitch()), 80.0f);
        EXPECT_NEAR(mouse->distance(), 20.0f, 0.05f);
        Object::destroy(rotor);
        frames(1, 1.0 / fps);
    }
}

TEST_F(CameraPresetsTest, TheSmallRigsDoTheirOneThing) {
    // The look-at camera turns and zooms alike at any frame rate.
    float turned[2], fov[2];
    int run = 0;
    for (double fps : {30.0, 120.0}) {
        Object* o = Object::create("Look");
        auto* cam = o->addComponent<Camera>();
        cam->fieldOfView = 60.0f;
        auto* look = o->addComponent<SimpleCameraFollow>();
        player->transform().setPosition({5, 0, 5});
        look->target = player;
        seconds(0.2, fps);
        turned[run] = maths::angle(o->transform().rotation(), glm::quat(1, 0, 0, 0));
        fov[run] = cam->fieldOfView;
        ++run;
        Object::destroy(o);
        frames(1, 1.0 / fps);
    }
    EXPECT_NEAR(turned[0], turned[1], 0.05f);
    EXPECT_NEAR(fov[0], fov[1], 0.01f);
    EXPECT_NEAR(fov[0], 40.0f + 20.0f * std::exp(-2.0f * 0.2f), 0.01f);
    EXPECT_GT(turned[0], 25.0f);

    // The isometric rig sets its framing once and shakes for its time.
    Object* iso = make(R"({"name": "Iso", "components": [{"type": "CameraRig", "framingBody": {"zDamping": 3},
        "noise": {"amplitudeGain": 0}}, {"type": "IsometricCamera", "followOffset": [-8, 12, 0]}]})");
    frames(1);
    const FramingBody& framing = *iso->getComponent<CameraRig>()->stage<FramingBody>();
    EXPECT_EQ(framing.trackedObjectOffset, glm::vec3(-8, 12, 0));
    EXPECT_FLOAT_EQ(framing.deadZoneWidth, 0.2f);
    EXPECT_FLOAT_EQ(framing.xDamping, 0.5f);
    EXPECT_FLOAT_EQ(framing.zDamping, 3.0f);
    iso->getComponent<IsometricCamera>()->Shake(2.0f, 0.5f);
    EXPECT_EQ(iso->getComponent<CameraRig>()->stage<NoiseStage>()->amplitudeGain, 2.0f);
    runFor(0.5);
    EXPECT_EQ(iso->getComponent<CameraRig>()->stage<NoiseStage>()->amplitudeGain, 0.0f);

    // The turntable: a degree a second.
    Object* table = Object::create("Turntable");
    table->addComponent<RotateCamera>();
    frames(1);
    runFor(10.0);
    EXPECT_NEAR(table->transform().eulerAngles().y, 10.0f, 0.05f);

    // Without a target the auto-rotation warns every frame and does nothing.
    Log::clear();
    Object* lost = Object::create("Lost");
    lost->addComponent<CameraAutoRotate>();
    frames(3);
    EXPECT_GE(Log::count("Camera target is not set!"), 3);
    EXPECT_EQ(lost->transform().position(), glm::vec3(0.0f));
}

} // namespace
