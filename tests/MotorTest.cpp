// The character-controller package: its state machine, zones, modes, stance, input and key assets.
#include "MotorFixture.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/motor/CoreObject.h"
#include "engine/motor/MotorInput.h"
#include "engine/motor/MotorMode.h"
#include "engine/motor/MotorTag.h"
#include "engine/motor/MotorZone.h"
#include "engine/motor/StateKey.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

#include <cmath>

using namespace engine;
using MotorTest = MotorFixture;

namespace {
// Names of the states the motor's state-change event announced, in order.
struct StateLog {
    std::vector<std::string> names;
    void listen(CharacterMotor* m) {
        m->OnStateChange.add(this, [this, m](int id) {
            EXPECT_EQ(id, m->activeStateID().id());
            names.push_back(m->activeStateID().name());
        });
    }
};
} // namespace

// On the floor the character idles; held forward it runs at its locomotion speed, facing the way it goes;
// a jump takes it up to about its jump height and down again; every change of state is announced.
TEST_F(MotorTest, StandsRunsJumpsAndLandsAnnouncingEachState) {
    Object* hero = character();
    CharacterMotor* m = motorOf(hero);
    StateLog log;
    frames(1);
    log.listen(m);
    frames(10);
    EXPECT_EQ(stateOf(hero), "Idle");
    EXPECT_TRUE(m->grounded());

    hold(hero, {1, 0}, 2.0); // right, along +X
    EXPECT_EQ(stateOf(hero), "Locomotion");
    EXPECT_NEAR(m->velocity().x, 6.0f, 0.05f);
    EXPECT_GT(hero->transform().position().x, 10.0f);
    EXPECT_NEAR(hero->transform().position().y, 0.0f, 0.05f);
    EXPECT_GT(glm::dot(hero->transform().forward(), glm::vec3(1, 0, 0)), 0.99f);

    hold(hero, {0, 0}, 0.5);
    EXPECT_EQ(stateOf(hero), "Idle");
    EXPECT_NEAR(glm::length(m->velocity()), 0.0f, 0.05f);

    m->PressInput("Jump");
    float top = 0.0f;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        top = std::max(top, hero->transform().position().y);
    }
    EXPECT_NEAR(top, 1.5f, 0.15f);
    EXPECT_EQ(stateOf(hero), "Idle");
    const std::vector<std::string> expected = {"Idle", "Locomotion", "Idle", "Jump", "Fall", "Idle"};
    EXPECT_EQ(log.names, expected);
}

// Motion is per second: the same run and jump at 30 and at 120 frames a second end in the same place.
TEST_F(MotorTest, MovesTheSameAtAnyFrameRate) {
    glm::vec3 ends[2];
    const double rates[] = {1.0 / 30.0, 1.0 / 120.0};
    for (int r = 0; r < 2; ++r) {
        startEngine();
        floor();
        Object* hero = character();
        runFor(0.2, rates[r]);
        motorOf(hero)->SetInputAxis({0, 1});
        runFor(1.0, rates[r]);
        motorOf(hero)->PressInput("Jump");
        runFor(1.5, rates[r]);
        ends[r] = hero->transform().position();
    }
    EXPECT_NEAR(glm::distance(ends[0], ends[1]), 0.0f, 0.15f) << ends[0].z << " " << ends[1].z;
}

// A zone starts its state on entry: a cable state started by a zone hangs the character from the zone's
// points and carries it along them; at their end the state lets go and the character falls to the floor.
// The zone raises its event with the character, once, and a switched-off zone starts nothing.
TEST_F(MotorTest, AZoneStartsItsStateWhichFollowsTheZonesPoints) {
    const json cable = {{"type", "MotorState"}, {"ID", "Cable"},    {"Priority", 10},
                        {"PathSpeed", 8},       {"Gravity", false}, {"PathOffset", {0, -2, 0}}};
    Object* hero = character({0, 0, 0}, json::array({cable}));
    spawn({{"name", "Zone"},
           {"position", {0, 1, 3}},
           {"components",
            {{{"type", "BoxCollider"}, {"size", {3, 2, 1}}, {"isTrigger", true}},
             {{"type", "MotorZone"}, {"StateID", "Cable"}, {"Points", {"@Zone/Start", "@Zone/End"}}}}},
           {"children",
            {{{"name", "Start"}, {"position", {0, 2, 0}}}, {{"name", "End"}, {"position", {0, 2, 16}}}}}});
    int entered = 0;
    Object::findPath("Zone")->getComponent<MotorZone>()->OnEnter.addListener([&] { ++entered; });
    CharacterMotor* m = motorOf(hero);
    StateLog log;
    frames(1);
    log.listen(m);
    m->SetInputAxis({0, 1});
    runFor(0.6);
    EXPECT_EQ(stateOf(hero), "Cable");
    EXPECT_EQ(entered, 1);
    m->SetInputAxis({0, 0});
    runFor(1.0);
    ASSERT_EQ(stateOf(hero), "Cable");
    const glm::vec3 p = hero->transform().position();
    EXPECT_NEAR(p.x, 0.0f, 0.01f);
    EXPECT_GT(p.z, 6.0f);
    EXPECT_NEAR(p.y, 1.0f, 0.05f) << "on the cable, hanging 2 below it";
    runFor(2.0);
    EXPECT_EQ(stateOf(hero), "Idle");
    EXPECT_GT(hero->transform().position().z, 18.5f);
    EXPECT_NEAR(hero->transform().position().y, 0.0f, 0.05f);
    EXPECT_EQ(log.names, (std::vector<std::string>{"Locomotion", "Cable", "Fall", "Idle"}));
    EXPECT_EQ(m->activeZone(), nullptr);

    // Back through the zone, switched off: nothing starts.
    Object::findPath("Zone")->getComponent<MotorZone>()->setEnabled(false);
    hero->transform().setPosition({0, 0, 0});
    m->SetInputAxis({0, 1});
    runFor(1.0);
    EXPECT_EQ(stateOf(hero), "Locomotion");
    EXPECT_EQ(entered, 1);
}

// A state that does not allow its exit holds, whatever the others want, until its own conditions let it
// go; a state started from code interrupts the active one.
TEST_F(MotorTest, AStateThatDoesNotAllowItsExitHolds) {
    const json stun = {
        {"type", "MotorState"}, {"ID", "Stunned"}, {"Priority", 0}, {"MinTime", 1.0}, {"ExitOnGround", true}};
    Object* hero = character({0, 0, 0}, json::array({stun}));
    CharacterMotor* m = motorOf(hero);
    frames(5);
    m->SetInputAxis({0, 1});
    runFor(0.3);
    ASSERT_EQ(stateOf(hero), "Locomotion");
    ASSERT_TRUE(m->State_Activate(StateKey("Stunned")));
    EXPECT_EQ(stateOf(hero), "Stunned");
    for (int i = 0; i < 30; ++i) {
        m->PressInput("Jump");
        frames(1);
    }
    EXPECT_EQ(stateOf(hero), "Stunned") << "jump and run wait";
    EXPECT_FALSE(m->ActiveState()->CanExit());
    runFor(0.3);
    EXPECT_EQ(stateOf(hero), "Stunned");
    runFor(0.3);
    EXPECT_EQ(stateOf(hero), "Locomotion") << "the presses have expired meanwhile";
    EXPECT_FALSE(m->State_Activate(StateKey("Flying"))) << "no such state";
    EXPECT_EQ(stateOf(hero), "Locomotion");
}

// Walking into a climbable wall the character climbs it, and at its top climbs over onto the roof
// (exit status 1); a wall of another layer only stops it.
TEST_F(MotorTest, ClimbsAClimbableWallAndOverItsTop) {
    Object* hero = character();
    box("Block", {0, 1.5f, 4.5f}, {4, 3, 4}, 8); // face at z 2.5, roof at 3
    box("Plain", {8, 1.5f, 4.5f}, {4, 3, 4});
    Object* other = character({8, 0, 0});
    other->name = "Other";
    CharacterMotor* m = motorOf(hero);
    StateLog log;
    frames(1);
    log.listen(m);
    m->SetInputAxis({0, 1});
    motorOf(other)->SetInputAxis({0, 1});
    runFor(1.0);
    EXPECT_EQ(stateOf(hero), "Climb");
    EXPECT_EQ(stateOf(other), "Locomotion");
    EXPECT_NEAR(other->transform().position().z, 2.5f - 0.35f, 0.05f);
    for (int i = 0; i < 180 && stateOf(hero) == "Climb"; ++i)
        frames(1);
    m->SetInputAxis({0, 0});
    runFor(0.5);
    EXPECT_NEAR(hero->transform().position().y, 3.0f, 0.05f) << "on the roof";
    EXPECT_GT(hero->transform().position().z, 2.6f);
    EXPECT_EQ(m->state(StateKey("Climb"))->exitStatus(), 1);
    ASSERT_GE(log.names.size(), 3u);
    EXPECT_EQ(log.names[1], "Climb");
    EXPECT_EQ(log.names[2], "Locomotion");
}

// A slide crouches (the capsule is lowered by the crouching stance), passes under a bar too low to
// stand under, and stands again once clear; the stance and the capsule go back with it.
TEST_F(MotorTest, SlidesUnderALowBarAndStandsOnceClear) {
    Object* hero = character();
    box("Bar", {0, 1.6f, 6}, {4, 0.8f, 4}); // underside at 1.2, from z 4 to 8
    CharacterMotor* m = motorOf(hero);
    auto* capsule = hero->getComponent<CapsuleCollider>();
    frames(1);
    m->SetInputAxis({0, 1});
    runFor(0.4);
    m->PressInput("Slide");
    frames(2);
    EXPECT_EQ(stateOf(hero), "Slide");
    EXPECT_EQ(m->Stance(), "Crouch");
    EXPECT_FLOAT_EQ(capsule->height(), 1.0f);
    bool under = false;
    for (int i = 0; i < 300 && stateOf(hero) == "Slide"; ++i) {
        frames(1);
        const float z = hero->transform().position().z;
        under = under || (z > 4.5f && z < 7.5f);
    }
    EXPECT_TRUE(under);
    EXPECT_GT(hero->transform().position().z, 8.0f - 0.4f);
    EXPECT_EQ(stateOf(hero), "Locomotion");
    EXPECT_EQ(m->Stance(), "Stand");
    EXPECT_FLOAT_EQ(capsule->height(), 1.8f);
    EXPECT_NEAR(capsule->center().y, 0.9f, 1e-5f);
}

// Modes: the action input plays the mode's active ability on the ground, which holds the character
// for its duration; the pin selects the ability of the mode played last (0 selects nothing); an
// interrupt stops it at once.
TEST_F(MotorTest, ModesPlayTheirPinnedAbilityAndStopWhenInterrupted) {
    const json action = {{"type", "MotorMode"},
                         {"ID", "Action"},
                         {"Input", "Action"},
                         {"Abilities",
                          {{{"Index", 1}, {"Name", "Wave"}, {"Animation", "Wave"}, {"Duration", 1.0}},
                           {{"Index", 2}, {"Name", "Dance"}, {"Animation", "Dance"}, {"Duration", 3.0}}}}};
    Object* hero = character({0, 0, 0}, json::array({action}));
    CharacterMotor* m = motorOf(hero);
    frames(5);
    EXPECT_EQ(m->ActiveMode(), nullptr);
    m->PressInput("Action");
    m->SetInputAxis({0, 1});
    frames(2);
    ASSERT_NE(m->ActiveMode(), nullptr);
    EXPECT_EQ(m->ActiveMode()->Name(), "Action");
    EXPECT_EQ(m->pinnedMode(), m->ActiveMode());
    runFor(0.8);
    EXPECT_LT(hero->transform().position().z, 0.05f) << "held while it plays";
    runFor(0.3);
    EXPECT_EQ(m->ActiveMode(), nullptr);
    EXPECT_GT(hero->transform().position().z, 0.05f) << "on its way once the wave is over";

    m->SetInputAxis({0, 0});
    m->Mode_Pin_Ability(2);
    m->Mode_Pin_Ability(0);
    EXPECT_EQ(m->mode(ModeKey("Action"))->ActiveAbility, 2);
    m->PressInput("Action");
    runFor(2.0);
    EXPECT_NE(m->ActiveMode(), nullptr) << "the dance lasts 3 s";
    m->Mode_Interrupt();
    EXPECT_EQ(m->ActiveMode(), nullptr);
    EXPECT_FALSE(m->Mode_Activate(ModeKey("Action"), 7)) << "no such ability";
    EXPECT_FALSE(m->Mode_Activate(ModeKey("Swim")));
}

// The input component: the axes move the character, keys and on-screen buttons press their inputs, and
// its camera rig follows the character it drives.
TEST_F(MotorTest, InputComponentReadsAxesKeysAndButtonsAndTakesTheCamera) {
    spawn({{"name", "Rig"}, {"components", {{{"type", "CameraRig"}}}}});
    spawn({{"name", "JumpButton"}, {"components", {{{"type", "Button"}}}}});
    Object* hero = character();
    hero->setActive(false);
    auto* input = hero->addComponent<MotorInput>();
    input->Keys.push_back({"Jump", KeyCode::Space});
    input->Buttons.push_back({"Slide", Object::findPath("JumpButton")->getComponent<Button>()});
    input->FollowCamera = Object::findPath("Rig")->getComponent<CameraRig>();
    hero->setActive(true);
    EXPECT_EQ(input->FollowCamera->follow.get(), hero);
    frames(5);
    Input::setAxisOverride("Vertical", 1.0f);
    runFor(0.5);
    EXPECT_EQ(stateOf(hero), "Locomotion");
    EXPECT_TRUE(motorOf(hero)->MovementDetected());
    Input::injectKeyDown(KeyCode::Space);
    frames(2);
    Input::injectKeyUp(KeyCode::Space);
    frames(1);
    EXPECT_EQ(stateOf(hero), "Jump");
    runFor(1.5);
    Object::findPath("JumpButton")->getComponent<Button>()->click();
    frames(2);
    EXPECT_EQ(stateOf(hero), "Slide");
    Input::clearAxisOverride("Vertical");
}

// The stick is read in the camera's heading of the moment it was pushed: held one way, the character
// keeps its way while the camera comes round behind it; let go and pushed again, or pushed round by more
// than 45 degrees, it takes the camera's heading then.
TEST_F(MotorTest, AHeldStickKeepsTheHeadingItWasPushedUnder) {
    Object* cam = Object::create("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>();
    Object* hero = character();
    frames(5);
    const auto way = [&] {
        const glm::vec3 v = motorOf(hero)->velocity();
        return glm::normalize(glm::vec3(v.x, 0.0f, v.z));
    };
    const auto turnCamera = [&](float yaw) { cam->transform().setRotation(maths::euler({0, yaw, 0})); };
    struct Step {
        const char* what;
        glm::vec2 axis;
        float cameraYaw; // turned to while the stick is held
        glm::vec3 expected;
    };
    const Step steps[] = {
        {"pushed right under a camera looking north", {1, 0}, 0, {1, 0, 0}},
        {"held while the camera comes round east", {1, 0}, 90, {1, 0, 0}},
        {"a little round: the same push", {0.9f, 0.3f}, 90, glm::normalize(glm::vec3(0.9f, 0, 0.3f))},
        {"pushed up: a new push, the camera's forward", {0, 1}, 90, {1, 0, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        motorOf(hero)->SetInputAxis(s.axis);
        turnCamera(s.cameraYaw);
        for (int i = 0; i < 40; ++i) {
            motorOf(hero)->SetInputAxis(s.axis);
            frames(1);
        }
        EXPECT_GT(glm::dot(way(), s.expected), 0.98f);
    }
    // Let go and pushed right again: the right of the camera that now looks east is south.
    motorOf(hero)->SetInputAxis({0, 0});
    frames(1);
    for (int i = 0; i < 40; ++i) {
        motorOf(hero)->SetInputAxis({1, 0});
        frames(1);
    }
    EXPECT_GT(glm::dot(way(), glm::vec3(0, 0, -1)), 0.98f);
}

// Keys compare by identity (one per kind and name); a tag is carried by the characters whose motor lists
// it; the core object is found from any collider of the character.
TEST_F(MotorTest, KeysTagsAndTheCoreObject) {
    EXPECT_TRUE(StateKey("Fall") == StateKey("Fall"));
    EXPECT_FALSE(StateKey("Fall") == StateKey("Jump"));
    EXPECT_EQ(StateKey("Fall").id(), StateKey("Fall").id());
    EXPECT_FALSE(StateKey(""));
    EXPECT_EQ(StateKey().name(), "");
    Object* hero = character({0, 0, 0}, json::array(), {{"Tags", {"Player"}}});
    Object* sensor =
        spawn({{"name", "Sensor"}, {"components", {{{"type", "SphereCollider"}, {"radius", 0.2}}}}});
    sensor->setParent(hero);
    EXPECT_TRUE(MotorTag("Player").carriedBy(*hero));
    EXPECT_FALSE(MotorTag("Enemy").carriedBy(*hero));
    EXPECT_FALSE(MotorTag("Player").carriedBy(*sensor));
    EXPECT_FALSE(MotorTag().carriedBy(*hero));
    EXPECT_EQ(CoreObject::find(*sensor->getComponent<Collider>()), &hero->transform());
    EXPECT_EQ(CoreObject::find(*Object::findPath("Floor")->getComponent<Collider>()), nullptr);
}

// Damaged controller data in a scene file is an error naming the object and the field.
TEST_F(MotorTest, BadStateAndInputDataAreSceneErrors) {
    struct Case {
        const char* what;
        json component;
        const char* expected;
    };
    const Case cases[] = {
        {"a state without its key", {{"type", "MotorState"}, {"Priority", 3}}, "needs its key"},
        {"a key that is not a name", {{"type", "FallState"}, {"ID", 4}}, "field \"ID\""},
        {"an unknown key name",
         {{"type", "MotorInput"}, {"Keys", {{{"Input", "Jump"}, {"Key", "Spaec"}}}}},
         "\"Spaec\" is not a key name"},
        {"ability 0",
         {{"type", "MotorMode"}, {"ID", "Action"}, {"Abilities", {{{"Index", 0}}}}},
         "ability 0"},
    };
    for (const Case& c : cases) {
        try {
            SceneLoader::buildTree({{"name", "Bad"}, {"components", {c.component}}}, "bad.json");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const SceneError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("bad.json"), std::string::npos) << c.what << ": " << m;
            EXPECT_NE(m.find("Bad"), std::string::npos) << c.what << ": " << m;
            EXPECT_NE(m.find(c.expected), std::string::npos) << c.what << ": " << m;
        }
    }
}
