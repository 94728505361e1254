#include "GameScenesFixture.h"

#include "CameraEffectsManager.h"
#include "Scripts/Camera/CameraGallery.h"

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraRigs.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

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

} // namespace
