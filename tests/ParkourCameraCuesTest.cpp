#include "RosterFixture.h"

#include "CameraEffectsManager.h"
#include "CameraPlayerFocus.h"
#include "ParkourCameraCues.h"
#include "Parkour_Asset/Zerk_GameManager.h"

#include "engine/camera/CameraRig.h"
#include "engine/motor/CharacterMotor.h"

using namespace engine;

namespace {

class ParkourCameraCuesTest : public RosterFixture {
protected:
    CameraRig* rig = nullptr;
    CameraEffectsManager* fx = nullptr;
    ParkourCameraCues* cues = nullptr;
    void openScene(const std::string& name) {
        open(name);
        Object* o = at("Follow Rig");
        ASSERT_NE(o, nullptr);
        rig = o->getComponent<CameraRig>();
        fx = o->getComponent<CameraEffectsManager>();
        cues = o->getComponent<ParkourCameraCues>();
        ASSERT_TRUE(rig && fx && cues);
        ASSERT_TRUE(fx->ready());
    }
};

// The open world's parkour moves play their effects on its follow camera, and each ends where it began.
TEST_F(ParkourCameraCuesTest, TheOpenWorldsMovesPlayTheirEffects) {
    openScene("Tovin_Parkour");
    ASSERT_TRUE(Zerk_GameManager::instance);
    CharacterMotor* motor = Zerk_GameManager::instance->Tem_player->getComponent<CharacterMotor>();
    ASSERT_NE(motor, nullptr);
    const float fov = rig->lens.fieldOfView;
    const glm::vec3 offset = rig->stage<FollowBody>()->followOffset;
    EXPECT_EQ(fov, 55.0f);

    // A jump widens the view and lifts the camera, and puts both back.
    motor->State_Activate(StateKey("Jump"));
    advance(0.3);
    EXPECT_GT(rig->lens.fieldOfView, fov + 2.0f);
    EXPECT_GT(rig->stage<FollowBody>()->followOffset.y, offset.y + 0.3f);
    advance(1.0);
    EXPECT_EQ(rig->lens.fieldOfView, fov);
    EXPECT_EQ(rig->stage<FollowBody>()->followOffset, offset);

    // The cues by the state a move starts and by how one ends.
    struct Case {
        const char* from;
        int status;
        const char* to;
        bool plays;
    };
    for (const Case c : {Case{"Locomotion", 0, "PoleJump", true}, Case{"Climb", 1, "Idle", true},
                         Case{"Climb", 0, "Fall", false}, Case{"Idle", 0, "Locomotion", false}}) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        cues->stateChanged(c.from, c.status, c.to);
        advance(0.25);
        const bool moved = rig->lens.fieldOfView != fov || rig->stage<FollowBody>()->followOffset != offset;
        EXPECT_EQ(moved, c.plays);
        advance(1.5);
        EXPECT_EQ(rig->lens.fieldOfView, fov);
        EXPECT_EQ(rig->stage<FollowBody>()->followOffset, offset);
    }
}

// The runner levels' camera keeps the runner in the picture, and a jump widens its view.
TEST_F(ParkourCameraCuesTest, TheRunnerLevelsCameraFramesTheRunnerAndPlaysItsJump) {
    openScene("Zerido Vororid Scene");
    EXPECT_EQ(rig->stage<FollowBody>(), nullptr);
    ASSERT_NE(rig->stage<FramingBody>(), nullptr);
    auto* focus = at("Follow Rig")->getComponent<CameraPlayerFocus>();
    ASSERT_TRUE(focus->playerTransform);
    EXPECT_TRUE(focus->playerTransform->activeInHierarchy());
    EXPECT_EQ(focus->playerTransform->name, "CameraFocus");
    CharacterMotor* motor = focus->playerTransform->parent()->getComponent<CharacterMotor>();
    ASSERT_NE(motor, nullptr);
    const float fov = rig->lens.fieldOfView;
    motor->State_Activate(StateKey("Jump"));
    advance(0.3);
    EXPECT_GT(rig->lens.fieldOfView, fov + 2.0f);
    advance(1.0);
    EXPECT_EQ(rig->lens.fieldOfView, fov);
}

} // namespace
