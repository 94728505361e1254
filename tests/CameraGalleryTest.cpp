#include "GameScenesFixture.h"

#include "CameraEffectsManager.h"
#include "Scripts/Camera/CameraGallery.h"

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraRigs.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <functional>

using namespace engine;

namespace {

class CameraGalleryTest : public GameScenesFixture {};

// Every station comes up with its own camera drawing and its buttons working, and nothing is reported
// missing on the way.
TEST_F(CameraGalleryTest, EveryStationShowsItsRigThroughItsOwnCamera) {
    Log::clear();
    load("CameraGallery");
    frames(2);
    auto* gallery = Object::findObjectOfType<CameraGallery>();
    ASSERT_NE(gallery, nullptr);
    ASSERT_EQ(gallery->stations.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        Input::injectKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + i));
        frames(1);
        Input::injectKeyUp(static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + i));
        runFor(1.0);
        EXPECT_EQ(gallery->current(), i);
        Object* station = gallery->stations[i].get();
        ASSERT_NE(Camera::main(), nullptr);
        EXPECT_EQ(&Camera::main()->object(), station->findChild("Camera"));
        EXPECT_EQ(gallery->title->text, gallery->titles[i]);
        EXPECT_TRUE(gallery->panels[i]->activeSelf());
    }
    // The ragdoll station hands the camera to the fallen figure's hips.
    gallery->Show(3);
    runFor(2.0);
    CameraRig* live = engine_->cameraRigs().liveRig();
    ASSERT_NE(live, nullptr);
    ASSERT_NE(live->follow.get(), nullptr);
    EXPECT_EQ(live->follow->name, "Hips");
    EXPECT_LT(live->follow->transform().position().y, 0.6f);
    EXPECT_FALSE(Object::findPath("Ragdoll Station/Watch Rig")->activeSelf());
    // Leaving it takes the ragdoll and its rig away.
    press("Canvas/Top/Next");
    frames(1);
    EXPECT_EQ(Object::find("Ragdoll"), nullptr);
    EXPECT_EQ(Object::find("Ragdoll Cam"), nullptr);

    // A vault from its button widens the effects station's view and puts it back.
    gallery->Show(0);
    frames(1);
    CameraRig& rig = *gallery->effects->virtualCamera;
    const float fov = rig.lens.fieldOfView;
    press("Canvas/Panels/FX Panel/Vault");
    runFor(0.15);
    EXPECT_GT(rig.lens.fieldOfView, fov);
    runFor(0.5);
    EXPECT_EQ(rig.lens.fieldOfView, fov);
    for (const LogEntry& e : Log::entries())
        EXPECT_NE(e.level, LogLevel::Error) << e.text;
    EXPECT_FALSE(Log::contains("missing"));
}

// Station 3: every preset button drives the station's rig (its lens, shake, follow body and targets).
TEST_F(CameraGalleryTest, EveryPresetButtonDrivesThePresetRig) {
    load("CameraGallery");
    frames(2);
    auto* gallery = Object::findObjectOfType<CameraGallery>();
    ASSERT_NE(gallery, nullptr);
    gallery->Show(2);
    runFor(1.0);
    CameraRig& rig = *Object::findPath("Presets Station/Preset Rig")->getComponent<CameraRig>();
    ASSERT_NE(rig.stage<FollowBody>(), nullptr);
    ASSERT_NE(rig.stage<NoiseStage>(), nullptr);
    const FollowBody& body = *rig.stage<FollowBody>();
    const auto fov = [&](float v) { return std::abs(rig.lens.fieldOfView - v) < 1e-3f; };
    const auto offset = [&](glm::vec3 v) { return glm::distance(body.followOffset, v) < 1e-3f; };
    const auto noise = [&](float v) { return rig.stage<NoiseStage>()->amplitudeGain == v; };
    const auto follows = [&](const char* path) { return rig.follow.get() == Object::findPath(path); };
    struct Case {
        const char* button;
        double seconds; // the preset's time
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"ZoomIn", 0.6, [&] { return fov(30); }},
        {"ZoomOut", 0.6, [&] { return fov(55); }},
        {"FocusPull", 1.6, [&] { return fov(30); }},
        {"Wide", 0.6, [&] { return fov(75); }},
        {"SmallShake", 0.1, [&] { return noise(1); }},
        {"HeavyShake", 0.1, [&] { return noise(3); }},
        {"StopShake", 0.1, [&] { return noise(0); }},
        {"Dutch", 0.1, [&] { return rig.lens.dutch == 20.0f; }},
        {"NoDutch", 0.1, [&] { return rig.lens.dutch == 0.0f; }},
        {"DollyLeft", 0.6,
         [&] {
             return offset({-3, 2.5f, -7});
         }},
        {"DollyRight", 0.6,
         [&] {
             return offset({3, 2.5f, -7});
         }},
        {"Slow", 0.6, [&] { return body.xDamping == 5.0f && body.zDamping == 5.0f; }},
        {"Fast", 0.6, [&] { return std::abs(body.yDamping - 0.2f) < 1e-6f; }},
        {"TopDown", 0.1,
         [&] {
             return offset({0, 10, 0});
         }},
        {"ShoulderR", 0.1,
         [&] {
             return offset({1, 2, -3});
         }},
        {"ShoulderL", 0.1,
         [&] {
             return offset({-1, 2, -3});
         }},
        {"PullBack", 0.1,
         [&] {
             return offset({0, 7.5f, -17}) && fov(60);
         }},
        {"FocusCrate", 0.1, [&] { return follows("Yard/Crate") && rig.lookAt.get() == rig.follow.get(); }},
        {"FocusRunner", 0.1, [&] { return follows("Player"); }},
        {"ResetCam", 0.1,
         [&] {
             return offset({0, 2.5f, -7}) && fov(55) && rig.lens.dutch == 0.0f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        press(std::string("Canvas/Panels/Presets Panel/") + c.button);
        runFor(c.seconds);
        EXPECT_TRUE(c.done());
    }
}

} // namespace
