#include "EngineFixture.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/CharacterRig.h"
#include "engine/core/Fields.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// The test clips turn the child "Arm" about X: "Hold" keeps 0 degrees, "Swing" runs 0 to 180 over 2 s.
class AnimatorTest : public EngineFixture {
protected:
    Object* character = nullptr;
    Object* arm = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        character = Object::create("Character");
        arm = Object::create("Arm", character);
        animator = character->addComponent<Animator>();
        ASSERT_TRUE(animator->setController("Animation/Test.controller.json"));
    }
    float armAngle() const {
        const glm::quat q = arm->transform().localRotation();
        const float a = glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(q.x, q.y, q.z)), std::abs(q.w)));
        return q.x * (q.w < 0 ? -1.0f : 1.0f) < 0 ? -a : a;
    }
    std::string state() const { return animator->currentStateInfo().name; }
};

TEST_F(AnimatorTest, ATriggerIsUsedUpByTheTransitionItFiresAndCanBeReset) {
    frames(1);
    EXPECT_EQ(state(), "Idle");
    // Reset before the animator saw it: nothing happens.
    animator->setTrigger("Go");
    animator->resetTrigger("Go");
    frames(3);
    EXPECT_EQ(state(), "Idle");
    EXPECT_FALSE(animator->isInTransition());

    // One trigger takes one transition: Idle fades to Run, and Run's own "Go" transition back to Idle
    // does not fire on the same trigger.
    animator->setTrigger(Animator::stringToHash("Go"));
    frames(1);
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_EQ(animator->nextStateInfo().name, "Run");
    frames(30);
    EXPECT_EQ(state(), "Run");
    EXPECT_FALSE(animator->isInTransition());

    // A bool condition: Grounded false goes to Land, whose exit time brings it back to Idle after a loop.
    animator->setBool("Grounded", false);
    frames(1);
    EXPECT_EQ(state(), "Land");
    animator->setBool("Grounded", true);
    runFor(1.05);
    EXPECT_EQ(state(), "Idle");

    // An any-state transition on an Int, and unknown parameters are harmless.
    animator->setInteger("Mode", 7);
    animator->setFloat("NoSuchParameter", 1.0f);
    animator->setBool("Mode", true); // the wrong type: ignored
    frames(1);
    EXPECT_EQ(state(), "Jump");
    EXPECT_EQ(animator->getInteger("Mode"), 7);
    EXPECT_FALSE(animator->getBool("NoSuchParameter"));
}

TEST_F(AnimatorTest, CrossFadeByNameReportsStatesAndTimesAtAnyFrameRate) {
    for (double fps : {30.0, 120.0}) {
        SCOPED_TRACE(fps);
        const auto seconds = [&](double s) { frames(static_cast<int>(std::lround(s * fps)), 1.0 / fps); };
        animator->play("Idle");
        frames(1, 1.0 / fps);
        animator->crossFade("Run", 0.6f);
        seconds(0.3);
        // Half-way through the fade: still Idle, Run 0.3 s (0.15 of its loop) in.
        ASSERT_TRUE(animator->isInTransition());
        EXPECT_EQ(state(), "Idle");
        EXPECT_NEAR(animator->nextStateInfo().normalizedTime, 0.15f, 1e-4f);
        // The arm shows half of Run's 27 degrees on Idle's 0.
        EXPECT_NEAR(armAngle(), 13.5f, 0.05f);
        seconds(0.3);
        EXPECT_FALSE(animator->isInTransition());
        EXPECT_EQ(state(), "Run");
        EXPECT_NEAR(animator->currentStateInfo().normalizedTime, 0.3f, 1e-4f);
        EXPECT_NEAR(armAngle(), 54.0f, 0.05f);
        // Fading to the state already being faded to does not start it again.
        animator->crossFade("Idle", 1.0f);
        seconds(0.5);
        animator->crossFade("Idle", 1.0f);
        EXPECT_NEAR(animator->nextStateInfo().normalizedTime, 0.5f, 1e-4f);
        // Speed scales the animator's time; 0 holds the pose.
        animator->play("Run");
        animator->speed = 0.0f;
        seconds(0.5);
        EXPECT_NEAR(animator->currentStateInfo().normalizedTime, 0.0f, 1e-6f);
        animator->speed = 2.0f;
        seconds(0.5);
        EXPECT_NEAR(animator->currentStateInfo().normalizedTime, 0.5f, 1e-4f);
        animator->speed = 1.0f;
    }
}

TEST_F(AnimatorTest, AControllerSwapKeepsTheParametersBothControllersHave) {
    animator->setFloat("Kept", 0.9f);
    animator->setInteger("Mode", 3);
    animator->play("Run");
    frames(10);
    ASSERT_TRUE(animator->setController("Animation/Other.controller.json"));
    EXPECT_FLOAT_EQ(animator->getFloat("Kept"), 0.9f); // same name, same type
    EXPECT_FLOAT_EQ(animator->getFloat("Mode"), 0.0f); // an Int before, a Float now: its default
    EXPECT_TRUE(animator->getBool("Fresh"));           // new: its default
    EXPECT_FALSE(animator->hasParameter("Go"));
    EXPECT_EQ(state(), "Pose");
    EXPECT_NEAR(animator->currentStateInfo().normalizedTime, 0.0f, 1e-6f);
    EXPECT_FALSE(animator->setController("Animation/Missing.controller.json"));
    EXPECT_EQ(animator->runtimeController()->file(), "Animation/Other.controller.json");
}

TEST_F(AnimatorTest, BlendsAndWindowsMoveRelativeToTheirRest) {
    animator->setFloat("Speed", 0.5f);
    animator->play("Blend", 0, 0.5f);
    frames(1, 1e-4);
    // Half of Swing's 90 degrees at mid-loop on Hold's 0.
    EXPECT_NEAR(armAngle(), 45.0f, 0.5f);

    // A window slides from 100 to its left onto its own place and fades in with its children.
    Object* canvas = Object::create("Canvas");
    canvas->addComponent<Canvas>();
    Object* window = Object::create("Window", canvas);
    auto* rect = window->addComponent<RectTransform>();
    rect->anchoredPosition = {40, 10};
    auto* image = window->addComponent<Image>();
    image->color.a = 0.8f;
    Object* label = Object::create("Label", window);
    label->addComponent<RectTransform>();
    auto* text = label->addComponent<Text>();
    auto* windowAnimator = window->addComponent<Animator>();
    ASSERT_TRUE(windowAnimator->setController("Animation/Test.controller.json"));
    windowAnimator->play("Window");
    frames(1, 1e-4);
    EXPECT_NEAR(rect->anchoredPosition.x, -60.0f, 0.1f);
    EXPECT_NEAR(text->color.a, 0.0f, 1e-3f);
    runFor(0.25);
    EXPECT_NEAR(rect->anchoredPosition.x, -10.0f, 0.5f);
    EXPECT_NEAR(image->color.a, 0.4f, 0.01f);
    runFor(0.5);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 40.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 10.0f);
    EXPECT_FLOAT_EQ(image->color.a, 0.8f);
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);
}

TEST_F(AnimatorTest, SwitchingTheObjectOffAndOnStartsTheControllerAfresh) {
    animator->setFloat("Kept", 0.2f);
    animator->play("Run");
    frames(5);
    character->setActive(false);
    character->setActive(true);
    EXPECT_EQ(state(), "Idle");
    EXPECT_FLOAT_EQ(animator->getFloat("Kept"), 0.5f);
}

// Inverse kinematics and target matching on a humanoid rig.
class RigTest : public EngineFixture {
protected:
    Object* character = nullptr;
    Animator* animator = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        character = Object::create("Runner");
        character->addComponent<CharacterRig>();
        animator = character->addComponent<Animator>();
        ASSERT_TRUE(animator->setController("Animation/Rig.controller.json"));
    }
    glm::vec3 bone(HumanBone b) const { return animator->boneTransform(b)->position(); }
};

class HandReach : public Behaviour {
public:
    glm::vec3 goal{0.0f};
    float weight = 1.0f;
    glm::quat rotation{1, 0, 0, 0};
    int calls = 0;
    void onAnimatorIK(int layer) override {
        ++calls;
        auto* a = getComponent<Animator>();
        EXPECT_EQ(layer, 0);
        a->setIKPosition(AvatarIKGoal::LeftHand, goal);
        a->setIKPositionWeight(AvatarIKGoal::LeftHand, weight);
        a->setIKRotation(AvatarIKGoal::LeftHand, rotation);
        a->setIKRotationWeight(AvatarIKGoal::LeftHand, weight);
        a->setIKPosition(AvatarIKGoal::RightFoot, goal + glm::vec3(0.5f, -1.0f, 0.0f));
        a->setIKPositionWeight(AvatarIKGoal::RightFoot, weight);
    }
};

TEST_F(RigTest, TheRigsBonesAreChildObjectsTheModelFollows) {
    // Bones a template names already are kept, with what hangs on them.
    Object* other = Object::create("Other");
    Object* hand = Object::create(
        "LeftHand",
        Object::create(
            "LeftLowerArm",
            Object::create("LeftUpperArm",
                           Object::create("Chest", Object::create("Spine", Object::create("Hips", other))))));
    Object* trail = Object::create("Trail", hand);
    other->addComponent<CharacterRig>();
    EXPECT_EQ(other->childCount(), 1u);
    EXPECT_EQ(other->findChild("Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand/Trail"), trail);
    EXPECT_NEAR(trail->transform().position().y, 0.93f, 0.01f);

    auto* rig = character->getComponent<CharacterRig>();
    EXPECT_EQ(rig->boneCount(), 17u);
    ASSERT_NE(character->findChild("Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand"), nullptr);
    ASSERT_NE(character->findChild("Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot"), nullptr);
    EXPECT_NEAR(bone(HumanBone::Head).y, 1.59f, 0.01f);
    EXPECT_NEAR(bone(HumanBone::LeftHand).x, -0.22f, 0.01f); // its left is -X
    // A pose given to a bone shows in the model after the frame.
    character->findChild("Hips")->transform().setLocalRotation(maths::euler({30, 0, 0}));
    frames(1);
    Model* model = character->getComponent<MeshRenderer>()->model();
    const Model::Part& hips = model->parts[static_cast<size_t>(model->find("Hips"))];
    EXPECT_LT(maths::angle(hips.rotation, maths::euler({30, 0, 0})), 0.01f);
}

TEST_F(RigTest, AHandReachesItsGoalAtWeightOneAndKeepsItsPoseAtZero) {
    frames(1);
    const glm::vec3 restHand = bone(HumanBone::LeftHand), restElbow = bone(HumanBone::LeftLowerArm);
    auto* reach = character->addComponent<HandReach>();
    // In front of the chest, within reach of the left arm.
    reach->goal = glm::vec3(-0.15f, 1.3f, 0.35f);
    reach->rotation = maths::euler({-90, 0, 0});
    frames(1);
    EXPECT_EQ(reach->calls, 1);
    EXPECT_LT(glm::distance(bone(HumanBone::LeftHand), reach->goal), 0.01f);
    EXPECT_LT(maths::angle(animator->boneTransform(HumanBone::LeftHand)->rotation(), reach->rotation), 0.5f);
    // The arm keeps its length; the foot reaches too.
    EXPECT_NEAR(glm::distance(bone(HumanBone::LeftUpperArm), bone(HumanBone::LeftLowerArm)), 0.28f, 1e-3f);
    EXPECT_LT(glm::distance(bone(HumanBone::RightFoot), reach->goal + glm::vec3(0.5f, -1.0f, 0.0f)), 0.01f);
    // Out of reach: the hand goes as far as the arm allows, toward the goal.
    reach->goal = glm::vec3(-0.22f, 1.46f, 3.0f);
    frames(1);
    EXPECT_NEAR(glm::distance(bone(HumanBone::LeftUpperArm), bone(HumanBone::LeftHand)), 0.53f, 0.01f);
    EXPECT_GT(bone(HumanBone::LeftHand).z, 0.5f);
    // Weight 0: the animated pose, untouched.
    reach->weight = 0.0f;
    frames(1);
    EXPECT_LT(glm::distance(bone(HumanBone::LeftHand), restHand), 1e-4f);
    EXPECT_LT(glm::distance(bone(HumanBone::LeftLowerArm), restElbow), 1e-4f);
}

TEST_F(RigTest, LookAtTurnsTheHeadWithinItsClamp) {
    class Look : public Behaviour {
    public:
        void onAnimatorIK(int) override {
            auto* a = getComponent<Animator>();
            a->setLookAtPosition({5, 1.7f, 0});
            a->setLookAtWeight(1.0f, 0.0f, 1.0f, 0.0f, 0.5f);
        }
    };
    character->addComponent<Look>();
    frames(1);
    const glm::vec3 facing = animator->boneTransform(HumanBone::Head)->forward();
    // 90 degrees to the right is the most a clamp of 0.5 allows.
    EXPECT_NEAR(facing.x, 1.0f, 0.02f);
}

TEST_F(AnimatorTest, TargetMatchingLandsTheRootOnTheTargetAtTheEndTime) {
    for (double fps : {30.0, 120.0}) {
        SCOPED_TRACE(fps);
        character->transform().setPosition({0, 0, 0});
        character->transform().setRotation(glm::quat(1, 0, 0, 0));
        animator->play("Jump");
        frames(1, 1e-4);
        const glm::vec3 target(2, 1, 3);
        const glm::quat facing = maths::euler({0, 90, 0});
        MatchTargetWeightMask mask;
        mask.positionXYZWeight = {1, 0, 1}; // height left to the clip
        animator->matchTarget(target, facing, AvatarTarget::Root, mask, 0.2f, 0.6f);
        EXPECT_TRUE(animator->isMatchingTarget());
        runFor(0.15, 1.0 / fps);
        EXPECT_FLOAT_EQ(character->transform().position().x, 0.0f); // not before the start time
        runFor(0.25, 1.0 / fps);
        // On the way, the root has covered the share of the window the state has played.
        const float n = animator->currentStateInfo().normalizedTime;
        EXPECT_NEAR(character->transform().position().x, 2.0f * (n - 0.2f) / 0.4f, 1e-3f);
        runFor(0.25, 1.0 / fps);
        EXPECT_FALSE(animator->isMatchingTarget());
        EXPECT_NEAR(character->transform().position().x, 2.0f, 1e-4f);
        EXPECT_NEAR(character->transform().position().z, 3.0f, 1e-4f);
        EXPECT_NEAR(character->transform().position().y, 0.0f, 1e-6f);
        EXPECT_LT(maths::angle(character->transform().rotation(), facing), 0.01f);
        // Past the end of a state that does not loop: ignored.
        animator->matchTarget({9, 9, 9}, facing, AvatarTarget::Root, mask, 0.2f, 0.6f);
        EXPECT_FALSE(animator->isMatchingTarget());
    }
}

using ControllerFileTest = EngineFixture;

TEST_F(ControllerFileTest, UnknownStatesParametersAndClipsAreErrorsNamingFileAndField) {
    struct Case {
        const char* file;
        const char* field;
        const char* what;
    };
    const Case cases[] = {
        {"Animation/BadState.controller.json", "layers[0].states.Idle.transitions[0].to",
         "unknown state \"Nowhere\""},
        {"Animation/BadParameter.controller.json", "layers[0].states.B.transitions[0].when[0]",
         "unknown parameter \"Went\""},
        {"Animation/BadClip.controller.json", "layers[0].states.Idle.clip", "unknown clip \"Moonwalk\""},
    };
    // In a scene file, the error names the scene's place and the controller's.
    const auto spec = nlohmann::json::parse(
        R"({"name": "Hero", "components": [{"type": "Animator", "controller": "Animation/BadClip.controller.json"}]})");
    try {
        SceneLoader::buildTree(spec, "Hero.json");
        ADD_FAILURE() << "built";
    } catch (const SceneError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("Hero.json: object \"Hero\": component Animator: field \"controller\""),
                  std::string::npos)
            << m;
        EXPECT_NE(m.find("unknown clip \"Moonwalk\""), std::string::npos) << m;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            engine_->animation().controller(c.file);
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find(c.file), std::string::npos) << m;
            EXPECT_NE(m.find(c.field), std::string::npos) << m;
            EXPECT_NE(m.find(c.what), std::string::npos) << m;
        }
    }
}

} // namespace
