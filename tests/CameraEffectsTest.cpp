#include "EngineFixture.h"

#include "CameraEffectsManager.h"
#include "CameraPlayerFocus.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// What the effects animate, read off the rig.
struct Shot {
    float fov;
    glm::vec3 offset;
    float lookAhead;
    float verticalDamping;
    float noise;
};

// A follow rig with the stages the effects need, its effects manager, a player and the main camera.
class CameraEffectsTest : public EngineFixture {
protected:
    Object* player = nullptr;
    CameraRig* rig = nullptr;
    CameraEffectsManager* fx = nullptr;
    double dt = kDt;

    void SetUp() override {
        EngineFixture::SetUp();
        Object* cam = Object::create("Main Camera");
        cam->tag = "MainCamera";
        cam->addComponent<Camera>();
        player = Object::create("Player");
        player->tag = "Player";
        Object* o = makeRig(R"({"name": "Follow Rig", "components": [
            {"type": "CameraRig", "lens": {"fieldOfView": 50},
             "followBody": {"followOffset": [1, 1, -4]}, "aim": {"lookaheadTime": 0.7},
             "noise": {"amplitudeGain": 3}},
            {"type": "CameraEffectsManager"}]})");
        rig = o->getComponent<CameraRig>();
        fx = o->getComponent<CameraEffectsManager>();
        rig->follow = player;
        frames(1); // before its first frame the manager writes its defaults
    }
    static Object* makeRig(const char* json) {
        return Template::fromJson(nlohmann::json::parse(json), "inline")->instantiate();
    }
    Shot shot() const {
        return {rig->lens.fieldOfView, rig->stage<FollowBody>()->followOffset,
                rig->stage<AimStage>()->lookaheadTime, rig->stage<AimStage>()->verticalDamping,
                rig->stage<NoiseStage>()->amplitudeGain};
    }
    // Frames for `seconds` at the test's frame rate.
    void play(double seconds) { frames(static_cast<int>(std::lround(seconds / dt)), dt); }
    static void expectExactly(const Shot& a, const Shot& b) {
        EXPECT_EQ(a.fov, b.fov);
        EXPECT_EQ(a.offset, b.offset);
        EXPECT_EQ(a.lookAhead, b.lookAhead);
        EXPECT_EQ(a.verticalDamping, b.verticalDamping);
        EXPECT_EQ(a.noise, b.noise);
    }
};

TEST_F(CameraEffectsTest, TheDefaultsAreWrittenBeforeTheFirstFrame) {
    const Shot s = shot();
    EXPECT_EQ(s.fov, 60.0f);
    EXPECT_EQ(s.offset, glm::vec3(0, 2, -10));
    EXPECT_FLOAT_EQ(s.lookAhead, 0.2f);
    EXPECT_FLOAT_EQ(s.verticalDamping, 0.5f);
    EXPECT_EQ(s.noise, 0.0f);
}

// Each effect's shape in time, and its exact return to what it found, at two frame rates.
TEST_F(CameraEffectsTest, EachEffectPeaksOnTimeAndPutsBackExactlyWhatItFound) {
    struct Sample {
        double at;
        std::function<void(const Shot&)> check;
    };
    struct Case {
        const char* name;
        std::function<void(CameraEffectsManager&)> start;
        double length;
        std::vector<Sample> samples;
    };
    const float tol = 1e-3f;
    const std::vector<Case> cases = {
        {"vault",
         [](CameraEffectsManager& m) { m.VaultEffect(0.4f); },
         0.4,
         {{0.1, [&](const Shot& s) { EXPECT_NEAR(s.fov, 61.5f, tol); }},
          {0.2,
           [&](const Shot& s) {
               EXPECT_NEAR(s.fov, 63.0f, 1e-4f);
               EXPECT_NEAR(s.offset.y, 1.5f, 1e-5f);
               EXPECT_EQ(s.offset.z, -10.0f);
           }}}},
        {"jump",
         [](CameraEffectsManager& m) { m.JumpEffect(0.6f); },
         0.6,
         {{0.3,
           [&](const Shot& s) {
               EXPECT_NEAR(s.fov, 64.8f, 1e-3f);
               EXPECT_NEAR(s.offset.y, 2.7f, 1e-4f);
               EXPECT_NEAR(s.lookAhead, 0.3f, 1e-5f);
           }}}},
        {"booster",
         [](CameraEffectsManager& m) { m.BoosterEffect(2.0f, 1.0f); },
         2.0,
         {{0.4,
           [&](const Shot& s) {
               EXPECT_NEAR(s.fov, 69.0f, tol);
               EXPECT_NEAR(s.lookAhead, 0.4f, 1e-3f);
               EXPECT_NEAR(s.verticalDamping, 0.25f, 1e-3f);
           }},
          {1.5, [&](const Shot& s) { EXPECT_NEAR(s.fov, 69.0f, tol); }},
          {1.8, [&](const Shot& s) { EXPECT_NEAR(s.fov, 64.5f, tol); }}}},
        {"climb-up",
         [](CameraEffectsManager& m) { m.ClimbUpEffect(1.0f); },
         1.0,
         {{0.5,
           [&](const Shot& s) {
               EXPECT_NEAR(s.offset.y, 3.5f, 1.5f * tol);
               EXPECT_NEAR(s.offset.z, -11.0f, tol);
               EXPECT_NEAR(s.lookAhead, 0.06f, 0.1f * tol);
               EXPECT_EQ(s.fov, 60.0f);
           }},
          {0.7, [&](const Shot& s) { EXPECT_NEAR(s.offset.y, 3.5f, 1.5f * tol); }}}},
        {"shake",
         [](CameraEffectsManager& m) { m.ImpactShake(2.0f, 0.4f); },
         0.4,
         {{0.0, [&](const Shot& s) { EXPECT_EQ(s.noise, 2.0f); }},
          {0.2, [&](const Shot& s) { EXPECT_NEAR(s.noise, 2.0f, 1e-5f); }},
          {0.3, [&](const Shot& s) { EXPECT_NEAR(s.noise, 1.0f, 1e-3f); }}}},
        {"zoom and back",
         [](CameraEffectsManager& m) { m.ZoomEffect(30.0f, 0.4f, true, 0.2f); },
         1.0,
         {{0.4, [&](const Shot& s) { EXPECT_EQ(s.fov, 30.0f); }},
          {0.6, [&](const Shot& s) { EXPECT_EQ(s.fov, 30.0f); }},
          {0.8, [&](const Shot& s) { EXPECT_NEAR(s.fov, 45.0f, 1e-3f); }}}},
    };
    for (double fps : {30.0, 120.0}) {
        dt = 1.0 / fps;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(static_cast<int>(fps)) + " fps");
            play(0.1); // frames at this rate, so that the call's own step counts one of them
            const Shot before = shot();
            c.start(*fx);
            double t = 0.0;
            for (const Sample& s : c.samples) {
                play(s.at - t);
                t = s.at;
                s.check(shot());
            }
            play(c.length - t - dt);
            EXPECT_NE(shot().fov + shot().offset.y + shot().noise,
                      before.fov + before.offset.y + before.noise)
                << "ended early";
            play(dt);
            expectExactly(shot(), before);
            EXPECT_FALSE(fx->isShaking());
            EXPECT_FALSE(fx->isZooming());
        }
    }
    // A zoom that does not revert stays at its target.
    fx->ZoomEffect(35.0f);
    play(1.0);
    EXPECT_EQ(shot().fov, 35.0f);
    EXPECT_FALSE(fx->isZooming());
}

TEST_F(CameraEffectsTest, AShakeOrZoomStoppedByAnotherLeavesTheCameraAsTheFirstFoundIt) {
    // A second shake during the first one's hold fades back to no shake, not to the first one's strength.
    fx->ImpactShake(1.0f, 0.6f);
    play(0.1);
    fx->ImpactShake(2.5f, 0.4f);
    EXPECT_EQ(shot().noise, 2.5f);
    play(0.3);
    EXPECT_GT(shot().noise, 0.5f);
    play(0.1);
    EXPECT_EQ(shot().noise, 0.0f);
    play(1.0);
    EXPECT_EQ(shot().noise, 0.0f);

    struct Case {
        const char* name;
        float firstTarget;
        bool firstReverts;
        float secondTarget;
        bool secondReverts;
        float settles;
    };
    const Case cases[] = {
        {"revert into revert: back to the start", 30, true, 40, true, 60},
        {"stay into revert: back to the first target", 30, false, 45, true, 30},
        {"revert into stay: the second target", 30, true, 45, false, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fx->ResetToDefaultSettings();
        fx->ZoomEffect(c.firstTarget, 0.5f, c.firstReverts, 0.2f);
        play(0.25);
        const float reached = shot().fov;
        EXPECT_GT(reached, 30.0f);
        EXPECT_LT(reached, 60.0f);
        fx->ZoomEffect(c.secondTarget, 0.2f, c.secondReverts);
        play(0.2);
        EXPECT_EQ(shot().fov, c.secondTarget);
        play(2.0);
        EXPECT_EQ(shot().fov, c.settles);
        EXPECT_FALSE(fx->isZooming());
    }
}

TEST_F(CameraEffectsTest, OverlappingMovesLeaveTheCameraAsItWas) {
    const Shot rest = shot();
    // A vault inside a booster puts back the boosted view; the booster then ramps down from its own.
    fx->BoosterEffect(2.0f, 1.0f);
    play(0.6);
    const float boosted = shot().fov;
    EXPECT_NEAR(boosted, 69.0f, 0.06f);
    fx->VaultEffect(0.4f);
    play(0.2);
    EXPECT_NEAR(shot().fov, boosted * 1.05f, 1e-3f);
    play(0.2);
    EXPECT_EQ(shot().fov, boosted);
    play(1.2);
    expectExactly(shot(), rest);

    // A jump begun half-way through a vault outlives it: the camera comes back to where it was before
    // the vault, not to the lowered, widened view the jump found.
    fx->VaultEffect(0.4f);
    play(0.15);
    fx->JumpEffect(0.6f);
    play(0.25);
    EXPECT_GT(shot().offset.y, rest.offset.y); // the jump writes last each frame
    play(0.35);
    expectExactly(shot(), rest);

    // A booster and a climb-up that overlap on the look-ahead, ending in either order.
    fx->ClimbUpEffect(1.0f);
    play(0.3);
    fx->BoosterEffect(1.0f, 1.0f);
    play(2.0);
    expectExactly(shot(), rest);
    fx->BoosterEffect(1.0f, 1.0f);
    play(0.3);
    fx->ClimbUpEffect(1.0f);
    play(2.0);
    expectExactly(shot(), rest);
}

TEST_F(CameraEffectsTest, ResetPauseAndZeroLengthsBehave) {
    // The reset in the middle of an effect leaves the defaults, and the stopped effect never writes again.
    fx->defaultFOV = 55.0f;
    fx->VaultEffect(1.0f);
    fx->ImpactShake(3.0f, 1.0f);
    play(0.3);
    fx->ResetToDefaultSettings();
    EXPECT_EQ(shot().fov, 55.0f);
    EXPECT_EQ(shot().noise, 0.0f);
    EXPECT_FALSE(fx->isShaking());
    play(1.0);
    EXPECT_EQ(shot().fov, 55.0f);
    EXPECT_EQ(shot().offset, glm::vec3(0, 2, -10));

    // Paused, an effect stands still.
    fx->VaultEffect(0.4f);
    play(0.1);
    Time::setTimeScale(0.0f);
    frames(1);
    const float mid = shot().fov;
    play(1.0);
    EXPECT_EQ(shot().fov, mid);
    Time::setTimeScale(1.0f);
    play(0.4);
    EXPECT_EQ(shot().fov, 55.0f);

    // Length 0: the end values at once; a shake of 0 shows its strength for one frame.
    fx->VaultEffect(0.0f);
    fx->JumpEffect(0.0f);
    EXPECT_EQ(shot().fov, 55.0f);
    fx->ImpactShake(2.0f, 0.0f);
    EXPECT_EQ(shot().noise, 2.0f);
    frames(1);
    EXPECT_EQ(shot().noise, 0.0f);

    // An effect cut short by its object switching off puts back what it found.
    fx->ZoomEffect(20.0f, 1.0f, true);
    fx->ClimbUpEffect(1.0f);
    play(0.5);
    fx->object().setActive(false);
    EXPECT_EQ(shot().fov, 55.0f);
    EXPECT_EQ(shot().offset, glm::vec3(0, 2, -10));
    fx->object().setActive(true);
    fx->VaultEffect(0.4f);
    play(0.5);
    EXPECT_EQ(shot().fov, 55.0f);
}

TEST_F(CameraEffectsTest, WithoutItsStagesTheManagerSaysSoAndDoesNothing) {
    Log::clear();
    Object* o = makeRig(R"({"name": "Bare Rig", "components": [
        {"type": "CameraRig", "lens": {"fieldOfView": 45}, "followBody": {}},
        {"type": "CameraEffectsManager"}]})");
    auto* bare = o->getComponent<CameraEffectsManager>();
    frames(1);
    EXPECT_FALSE(bare->ready());
    EXPECT_TRUE(Log::contains("required virtual-camera components are missing"));
    bare->ZoomEffect(20.0f, 0.1f);
    bare->VaultEffect(0.4f);
    play(0.2);
    EXPECT_EQ(o->getComponent<CameraRig>()->lens.fieldOfView, 45.0f);

    // A focus keeper on the same rig, made afterwards, swaps the follow body for a framing body: the
    // effects' follow-offset parts no longer reach the camera, the rest still does.
    auto* focus = fx->object().addComponent<CameraPlayerFocus>();
    ASSERT_EQ(focus->virtualCamera(), rig);
    ASSERT_EQ(rig->stage<FollowBody>(), nullptr);
    ASSERT_NE(rig->stage<FramingBody>(), nullptr);
    EXPECT_FLOAT_EQ(rig->stage<FramingBody>()->cameraDistance, glm::length(glm::vec3(0, 2, -10)));
    fx->VaultEffect(0.4f);
    play(0.2);
    EXPECT_NEAR(rig->lens.fieldOfView, 63.0f, 1e-3f);
    play(0.3);
    EXPECT_EQ(rig->lens.fieldOfView, 60.0f);
}

} // namespace
