#include "EngineFixture.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/CharacterRig.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

#include <filesystem>

using namespace engine;

namespace {

// The game's own animation files.
class AnimationDataTest : public EngineFixture {
protected:
    // PARKOUR_ASSETS_DIR is a macro that has to be defined when compiling. The template test
    // builds its folder path from it as well.
    std::filesystem::path assetsDir() const override { return PARKOUR_ASSETS_DIR; }
};

TEST_F(AnimationDataTest, EveryControllerLoadsAndOffersWhatItsCallersSet) {
    struct Case {
        const char* file;
        std::vector<std::string> parameters;
        std::vector<std::string> states;
    };
    // Only the presence of these names is checked, so a controller may hold more. Renaming a
    // parameter or state in a file means changing it here too.
    const Case cases[] = {
        {"Animation/Runner.controller.json",
         {"Grounded", "LeftWall", "RightWall", "FrontWall", "LongSlide", "CanRun", "NotMainMenu", "Jump",
          "Slide", "JumpOverObstacles", "Vault"},
         {"Idle", "Run", "Jump", "Fall", "Land", "Slide", "LongSlide", "Vault", "JumpOver", "Climb",
          "WallRunLeft", "WallRunRight"}},
        {"Animation/RaceMenu.controller.json", {"AnimationID", "Selected"}, {"Idle", "Dance1", "Selected"}},
        {"Animation/Window.controller.json", {"In", "Out"}, {"In", "Out"}},
        {"Animation/MenuWindow.controller.json", {"MoveIn", "MoveOut"}, {"MoveIn", "MoveOut"}},
        {"Animation/MenuWindowAway.controller.json", {"MoveIn", "MoveOut"}, {"Away"}},
        {"Animation/HintLabel.controller.json", {"SlideIn", "SlideOut"}, {"SlideIn", "SlideOut"}},
        {"Animation/Button.controller.json", {"Selected"}, {"Selected"}},
        {"Animation/Bird.controller.json", {"isFlying"}, {"Perch", "Fly"}},
        {"Animation/Parkour.controller.json",
         {"Speed", "Grounded", "Jump"},
         {"Move", "PoleJump", "Swing", "Zipline", "Climb"}},
        {"Animation/SensingRunner.controller.json",
         {"JumpHeight", "HitWall", "IsClimbing", "FinishedStumble", "AirTime", "VerticalVelocity",
          "IsGrounded", "WasGrounded"},
         {"FreeFall_Start", "FreeFall_Loop", "Jump_Blend", "Slide_Long", "Slide_Short", "Climb_High",
          "Climb_Low", "Stumble", "Climb_Up", "LedgeGrab", "Landing_Blend"}},
        {"Animation/Dog.controller.json", {"Idle", "Chase", "Attack"}, {"Idle", "Chase", "Attack"}},
        {"Animation/KeyboardParkour.controller.json",
         {"Speed", "Jump", "HitWall", "IsClimbing", "IsJumping", "FoundLedge", "Parkouring"},
         {"Vault", "Slide"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::shared_ptr<const AnimatorController> controller;
        // A controller that fails to load ends the whole test, since the lookups below need the
        // pointer. A missing name only records a failure and the loop goes on.
        ASSERT_NO_THROW(controller = engine_->animation().controller(c.file));
        for (const auto& p : c.parameters)
            EXPECT_GE(controller->findParameter(animatorHash(p)), 0) << p;
        for (const auto& s : c.states)
            EXPECT_GE(controller->findState(0, animatorHash(s)), 0) << s;
    }
}

TEST_F(AnimationDataTest, TheRunnerRunsJumpsAndLandsOnItsParameters) {
    Object* runner = Object::create("Runner");
    runner->addComponent<CharacterRig>();
    auto* animator = runner->addComponent<Animator>();
    ASSERT_TRUE(animator->setController("Animation/Runner.controller.json"));
    frames(2);
    EXPECT_EQ(animator->currentStateInfo().name, "Idle");
    animator->setBool("CanRun", true);
    runFor(0.5);
    EXPECT_EQ(animator->currentStateInfo().name, "Run");
    // The thighs swing while running.
    const float swing = runner->findChild("Hips/LeftUpperLeg")->transform().localRotation().x;
    runFor(0.32);
    EXPECT_GT(std::abs(runner->findChild("Hips/LeftUpperLeg")->transform().localRotation().x - swing), 0.1f);
    animator->setTrigger("Jump");
    animator->setBool("Grounded", false);
    runFor(0.2);
    EXPECT_EQ(animator->currentStateInfo().name, "Jump");
    runFor(0.6);
    EXPECT_EQ(animator->currentStateInfo().name, "Fall");
    animator->setBool("Grounded", true);
    runFor(0.8);
    EXPECT_EQ(animator->currentStateInfo().name, "Run");
}

TEST_F(AnimationDataTest, TheCharacterBirdAndRigTemplatesBuild) {
    const std::filesystem::path templates = std::filesystem::path(PARKOUR_ASSETS_DIR) / "Scenes/Templates";
    int characters = 0;
    for (const char* folder : {"Characters", "OpenWorld", "Birds", "Animals", "Cameras"}) {
        // Each entry directly inside a folder is loaded as a template, so a stray file there fails
        // the test, and a missing folder throws.
        for (const auto& entry : std::filesystem::directory_iterator(templates / folder)) {
            const std::string path =
                "Templates/" + std::string(folder) + "/" + entry.path().filename().string();
            SCOPED_TRACE(path);
            auto t = Template::load(path);
            ASSERT_TRUE(t);
            Object* o = t->instantiate();
            ASSERT_NE(o, nullptr);
            // A template must have either a CharacterRig or a CameraRig on its root. Those with a
            // character rig need an Animator with a controller too.
            if (auto* rig = o->getComponent<CharacterRig>()) {
                EXPECT_EQ(rig->boneCount(), rig->body == RigBody::Humanoid ? 17u
                                            : rig->body == RigBody::Bird   ? 7u
                                                                           : 12u);
                EXPECT_NE(o->getComponent<Animator>()->runtimeController(), nullptr);
                // Birds and animals have rigs as well, so only the Characters folder counts
                // towards the roster. Adding a racer there means raising the 17 below.
                characters += std::string(folder) == "Characters" ? 1 : 0;
            } else {
                EXPECT_NE(o->getComponent<CameraRig>(), nullptr);
            }
        }
    }
    EXPECT_EQ(characters, 17); // the race roster
    // The instances are all still in the scene, so these frames update them side by side.
    frames(2);
}

} // namespace
