// The game's add-ons and states on the character controller: the fall tuning, the mode and state
// gates, the collider reaction, the named states, the respawn point, the zone re-arm, the pole-jump
// target, the hand inverse kinematics and the swipe input.
#include "MotorFixture.h"

#include "3D/ProjectileFall.h"
#include "Brask/EnableZone.h"
#include "Brask/IKControl.h"
#include "Brask/PoleJump_.h"
#include "CheckModes.h"
#include "CheckState.h"
#include "Parkour_Asset/ParkourAnimation/SwingBehaviour.h"
#include "Parkour_Asset/States/PlayerCollider.h"
#include "Parkour_Asset/States/PoleJump.h"
#include "Parkour_Asset/States/SwingState.h"
#include "Parkour_Asset/States/Zipline.h"
#include "Respawn_Player.h"
#include "Scripts/Swipe/SwipeManager.h"
#include "SwipeController.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Ops.h"
#include "engine/input/Input.h"
#include "engine/motor/MotorEvent.h"
#include "engine/motor/MotorMode.h"
#include "engine/motor/MotorZone.h"
#include "engine/motor/SharedFloat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

using namespace engine;

// Keeps the object a bound event hands it (a gate's events), and counts the calls.
class ObjectCatcher : public Behaviour {
public:
    Ref<Object> caught;
    int calls = 0;
    void ops(Ops& o) override { o("Catch", &ObjectCatcher::Catch); }
    void Catch(Object* o) {
        caught = o;
        ++calls;
    }
};
ENGINE_COMPONENT(ObjectCatcher);

namespace {
class ParkourAddOnsTest : public MotorFixture {
protected:
    static float value(const std::string& name) {
        return Object::findPath("Hero/Values/" + name)->getComponent<SharedFloat>()->get();
    }
    static SharedFloat* shared(const std::string& name) {
        return Object::findPath("Hero/Values/" + name)->getComponent<SharedFloat>();
    }
    // The fall tuning added to the hero, with the references a scene would give it (air movement left
    // to its search).
    static ProjectileFall* addFallTuning(Object* hero, bool withReferences = true) {
        hero->setActive(false);
        auto* pf = hero->addComponent<ProjectileFall>();
        if (withReferences) {
            pf->airControlVar = shared("AirControl");
            pf->gravityPowerVar = shared("GravityPower");
        }
        hero->setActive(true);
        return pf;
    }
    static json catcherSpec(const std::string& name) {
        return {{"name", name}, {"components", {{{"type", "ObjectCatcher"}}}}};
    }
    static ObjectCatcher* caught(const std::string& name) {
        return Object::findPath(name)->getComponent<ObjectCatcher>();
    }
    // A touch of one finger from `from` to `to`, one frame each for its start, move and end.
    void swipe(glm::vec2 from, glm::vec2 to, double seconds = 0.1) {
        Input::beginTouch(1, from);
        frames(1);
        runFor(seconds);
        Input::moveTouch(1, to);
        frames(1);
        Input::endTouch(1);
        frames(2);
    }
};
} // namespace

// Entering "Fall" the air movement doubles, air control becomes 1, gravity drops to 0.3 of itself and
// the character moves forward by itself; a second change that stays in "Fall" changes nothing more;
// without input it is pushed forward, with input it is not. Landing puts every value back, the
// forward movement too.
TEST_F(ParkourAddOnsTest, FallTuningAppliesOnceWhileFallingAndPutsEverythingBack) {
    Object* hero = character({0, 4, 0});
    ProjectileFall* pf = addFallTuning(hero);
    CharacterMotor* m = motorOf(hero);
    ASSERT_TRUE(pf->isSetUp());
    EXPECT_EQ(pf->airMovementVar.get(), shared("AirMovement")) << "found on the fall state";
    frames(2);
    ASSERT_EQ(stateOf(hero), "Fall");
    EXPECT_FLOAT_EQ(value("AirMovement"), 8.0f);
    EXPECT_FLOAT_EQ(value("AirControl"), 1.0f);
    EXPECT_FLOAT_EQ(value("GravityPower"), 0.3f);
    EXPECT_TRUE(m->AlwaysForward);
    pf->OnStateChange(0);
    EXPECT_FLOAT_EQ(value("AirMovement"), 8.0f) << "applied once";
    EXPECT_EQ(m->moveAxis(), glm::vec2(0.0f, 2.0f)) << "the push without input";
    m->SetInputAxis({0.6f, 0.0f});
    frames(2); // a push counts for the frame after it too
    EXPECT_EQ(m->moveAxis(), glm::vec2(0.6f, 1.0f)) << "the player's input, moving forward";
    m->SetInputAxis({0.0f, 0.0f});
    runFor(3.0);
    ASSERT_EQ(stateOf(hero), "Idle");
    EXPECT_FLOAT_EQ(value("AirMovement"), 4.0f);
    EXPECT_FLOAT_EQ(value("AirControl"), 2.0f);
    EXPECT_FLOAT_EQ(value("GravityPower"), 1.0f);
    EXPECT_FALSE(m->AlwaysForward) << "the character stops running by itself once landed";
    const float x = hero->transform().position().z;
    runFor(1.0);
    EXPECT_NEAR(hero->transform().position().z, x, 0.05f);

    // Disabled in the middle of a fall: the values and the forward movement go back at once.
    m->teleport({0, 4, 0});
    frames(2);
    ASSERT_EQ(stateOf(hero), "Fall");
    pf->setEnabled(false);
    EXPECT_FLOAT_EQ(value("AirMovement"), 4.0f);
    EXPECT_FALSE(m->AlwaysForward);
}

// Without a controller the fall tuning says so and switches itself off; with a reference missing it
// warns and tunes nothing, but still pushes a falling character without input.
TEST_F(ParkourAddOnsTest, FallTuningWithoutControllerOrReferences) {
    Object* lone = spawn({{"name", "Lone"}, {"components", {{{"type", "ProjectileFall"}}}}});
    EXPECT_TRUE(Log::contains("TessmarProjectileFall: No Ondrel component found!"));
    EXPECT_FALSE(lone->getComponent<ProjectileFall>()->enabled());

    Object* hero = character({0, 4, 0});
    ProjectileFall* pf = addFallTuning(hero, false);
    EXPECT_FALSE(pf->isSetUp());
    EXPECT_TRUE(Log::contains(
        "TessmarProjectileFall: Some FloatVar references are missing. Not all parameters will be modified."));
    frames(2);
    ASSERT_EQ(stateOf(hero), "Fall");
    EXPECT_FLOAT_EQ(value("AirMovement"), 4.0f);
    EXPECT_EQ(motorOf(hero)->moveAxis(), glm::vec2(0.0f, 2.0f));
}

// The gates react only to the character's own object: a collider on a child does nothing; in the
// expected mode or state they log, pin the ability (modes) and raise both events, the second with the
// character's core object; otherwise they log the mismatch.
TEST_F(ParkourAddOnsTest, ModeAndStateGatesMatchOnlyTheCharactersOwnObject) {
    const json wave = {{"type", "MotorMode"},
                       {"ID", "Wave"},
                       {"Abilities",
                        {{{"Index", 1}, {"Name", "Hello"}, {"Duration", 5}},
                         {{"Index", 2}, {"Name", "Bye"}, {"Duration", 5}}}}};
    Object* hero = character({0, 0, 0}, json::array({wave}));
    spawn({{"name", "Hand"}, {"components", {{{"type", "SphereCollider"}, {"radius", 0.1}}}}});
    // A gate with the two catchers of its events as children.
    const auto gate = [](const std::string& name, const json& check) {
        json c = check;
        c["onTriggerEnter"] = {{{"target", "@" + name + "/Entered:ObjectCatcher"}, {"op", "Catch"}}};
        c["onCoreObject"] = {{{"target", "@" + name + "/Core:ObjectCatcher"}, {"op", "Catch"}}};
        return spawn({{"name", name},
                      {"position", {0, 1, 20}}, // away from the character: entries are handed over below
                      {"components", {c}},
                      {"children", {catcherSpec("Entered"), catcherSpec("Core")}}});
    };
    Object* modes = gate("ModeGate", {{"type", "CheckModes"}, {"TargetMode", "Wave"}, {"ability", 2}});
    Object* states = gate("StateGate", {{"type", "CheckState"}, {"TargetState", "Idle"}});
    frames(3);
    CharacterMotor* m = motorOf(hero);
    Collider* own = hero->getComponent<Collider>();
    Collider* child = Object::findPath("Hand")->getComponent<Collider>();
    Object::findPath("Hand")->transform().setParent(&hero->transform());

    modes->getComponent<CheckModes>()->onTriggerEnter(*child);
    states->getComponent<CheckState>()->onTriggerEnter(*child);
    EXPECT_EQ(caught("ModeGate/Entered")->calls + caught("StateGate/Entered")->calls, 0);
    EXPECT_FALSE(Log::contains("Player entered trigger"));

    modes->getComponent<CheckModes>()->onTriggerEnter(*own);
    EXPECT_TRUE(Log::contains("Player entered trigger but is in mode: None (expected Wave)"));
    EXPECT_EQ(caught("ModeGate/Entered")->calls, 0);
    ASSERT_TRUE(m->Mode_Activate(ModeKey("Wave")));
    modes->getComponent<CheckModes>()->onTriggerEnter(*own);
    EXPECT_TRUE(Log::contains("Player entered trigger in mode: Wave"));
    EXPECT_TRUE(Log::contains("Condition met! Player is in the correct mode."));
    EXPECT_EQ(m->mode(ModeKey("Wave"))->ActiveAbility, 2);
    EXPECT_EQ(caught("ModeGate/Entered")->caught.get(), hero);
    EXPECT_EQ(caught("ModeGate/Core")->caught.get(), hero);

    m->Mode_Interrupt();
    m->SetInputAxis({0, 1});
    runFor(0.3);
    states->getComponent<CheckState>()->onTriggerEnter(*own);
    EXPECT_TRUE(Log::contains("Player entered trigger but is in state: Locomotion (expected Idle)"));
    m->SetInputAxis({0, 0});
    runFor(0.5);
    states->getComponent<CheckState>()->onTriggerEnter(*own);
    EXPECT_TRUE(Log::contains("Player entered trigger in state: Idle"));
    EXPECT_TRUE(Log::contains("Condition met! Player is in the correct state."));
    EXPECT_EQ(caught("StateGate/Entered")->calls, 1);
    EXPECT_EQ(caught("StateGate/Core")->caught.get(), hero);
    EXPECT_TRUE(states->getComponent<Collider>()->isTrigger()) << "the gate's own trigger, added";
}

// The collider reaction switches every collider of each target (inactive ones too) and makes the
// target's body kinematic or not; a missing target or one without a body makes it report false,
// and the other targets are switched all the same.
TEST_F(ParkourAddOnsTest, ColliderReactionSwitchesEveryPresentTarget) {
    const auto target = [](const char* name, bool body) {
        json comps = {{{"type", "BoxCollider"}}};
        if (body) comps.push_back({{"type", "Rigidbody"}});
        return spawn(
            {{"name", name},
             {"position", {0, 5, 0}},
             {"components", comps},
             {"children",
              {{{"name", "Part"}, {"active", false}, {"components", {{{"type", "SphereCollider"}}}}}}}});
    };
    Object* a = target("A", true);
    Object* b = target("B", true);
    Object* gone = target("Gone", true);
    Object* reactor =
        spawn({{"name", "Reactor"}, {"components", {{{"type", "PlayerCollider"}, {"enable", false}}}}});
    PlayerCollider* r = reactor->getComponent<PlayerCollider>();
    r->targetObjects = {Ref<Object>(a), Ref<Object>(gone), Ref<Object>(b)};
    Object::destroy(gone);
    frames(1);
    EXPECT_FALSE(r->_TryReact(*r));
    for (Object* o : {a, b}) {
        EXPECT_FALSE(o->getComponent<Collider>()->enabled());
        EXPECT_FALSE(o->findChild("Part")->getComponent<Collider>()->enabled());
        EXPECT_TRUE(o->getComponent<Rigidbody>()->isKinematic());
    }
    r->targetObjects = {Ref<Object>(a), Ref<Object>(b)};
    r->enable = true;
    EXPECT_TRUE(r->_TryReact(*r));
    EXPECT_TRUE(a->getComponent<Collider>()->enabled());
    EXPECT_FALSE(b->getComponent<Rigidbody>()->isKinematic());
    r->targetObjects.clear();
    EXPECT_FALSE(r->_TryReact(*r));
    EXPECT_EQ(r->ReactionType(), std::type_index(typeid(Collider)));
}

// The game's four states name themselves; the pole jump and the zipline set their exit status as they
// allow their exit (the animator's "StateExitStatus" too), and a zone starts them.
TEST_F(ParkourAddOnsTest, TheGamesStatesNameThemselvesAndSetTheirExitStatus) {
    const json more = json::array({
        {{"type", "PoleJump"},
         {"ID", "PoleJump"},
         {"Priority", 7},
         {"Launch", {0, 6, 4}},
         {"ExitOnGround", true},
         {"MinTime", 0.2},
         {"ExitStatus", 3}},
        {{"type", "Zipline"},
         {"ID", "Zipline"},
         {"Priority", 8},
         {"PathSpeed", 8},
         {"Gravity", false},
         {"StateExitStatus_", 5}},
        {{"type", "SwingState"}, {"ID", "SwingState"}, {"Priority", 8}, {"Input", "Grab"}, {"MaxTime", 0.3}},
        {{"type", "SwingBehaviour"}, {"ID", "Swing"}, {"Priority", 8}},
    });
    Object* hero = character({0, 0, 0}, more);
    CharacterMotor* m = motorOf(hero);
    const struct {
        const char* key;
        const char* name;
    } names[] = {
        {"PoleJump", "PoleJump"}, {"Zipline", "Zipline"}, {"SwingState", "SwingState"}, {"Swing", "Swing"}};
    for (const auto& n : names) {
        MotorState* s = m->state(StateKey(n.key));
        ASSERT_NE(s, nullptr) << n.key;
        EXPECT_EQ(s->StateName(), n.name);
        EXPECT_EQ(s->StateIDName(), n.name);
    }
    EXPECT_NE(dynamic_cast<ParkourAnimation::SwingBehaviour*>(m->state(StateKey("Swing"))), nullptr);
    frames(3);
    m->PressInput("Grab");
    runFor(0.1);
    EXPECT_EQ(stateOf(hero), "SwingState") << "its try-activate is the base's";

    spawn({{"name", "PoleZone"},
           {"position", {0, 1, 2}},
           {"components",
            {{{"type", "BoxCollider"}, {"size", {3, 2, 1}}, {"isTrigger", true}},
             {{"type", "MotorZone"}, {"StateID", "PoleJump"}}}}});
    m->teleport({0, 0, 0});
    runFor(0.5);
    m->SetInputAxis({0, 1});
    runFor(0.4);
    ASSERT_EQ(stateOf(hero), "PoleJump");
    EXPECT_GT(m->velocity().y, 1.0f);
    runFor(1.8);
    EXPECT_NE(stateOf(hero), "PoleJump");
    EXPECT_EQ(m->state(StateKey("PoleJump"))->exitStatus(), 3);

    m->State_Activate(StateKey("Zipline"));
    m->state(StateKey("Zipline"))->AllowStateExit();
    EXPECT_EQ(m->state(StateKey("Zipline"))->exitStatus(), 5);
}

// A respawn point without a player takes the scene's character and places it when enabled, back in its
// stance with its input cleared and no mode playing; one whose player is set moves nobody until
// Respawn is called; with no character at all it warns.
TEST_F(ParkourAddOnsTest, RespawnPointPlacesTheCharacter) {
    Object* lonely = spawn({{"name", "Nobody"}, {"components", {{{"type", "Respawn_Player"}}}}});
    EXPECT_TRUE(Log::contains("Player not assigned or found."));
    Object::destroy(lonely);
    const json wave = {
        {"type", "MotorMode"}, {"ID", "Wave"}, {"Abilities", {{{"Index", 1}, {"Duration", 9}}}}};
    Object* hero = character({0, 0, 0}, json::array({wave}));
    CharacterMotor* m = motorOf(hero);
    frames(3);
    m->Stance_Set("Crouch");
    m->SetInputAxis({0, 1});
    ASSERT_TRUE(m->Mode_Activate(ModeKey("Wave")));
    spawn({{"name", "Point"},
           {"position", {5, 0, 7}},
           {"rotation", {0, 90, 0}},
           {"components", {{{"type", "Respawn_Player"}}}}});
    EXPECT_NEAR(hero->transform().position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(hero->transform().position().z, 7.0f, 1e-3f);
    EXPECT_GT(glm::dot(hero->transform().forward(), glm::vec3(1, 0, 0)), 0.99f);
    EXPECT_EQ(m->Stance(), "Stand");
    EXPECT_EQ(m->inputAxis(), glm::vec2(0.0f));
    EXPECT_EQ(m->ActiveMode(), nullptr);

    Object* set = spawn({{"name", "SetPoint"},
                         {"position", {-5, 0, -7}},
                         {"active", false},
                         {"components", {{{"type", "Respawn_Player"}}}}});
    set->getComponent<Respawn_Player>()->Player = m;
    set->setActive(true);
    frames(2);
    EXPECT_NEAR(hero->transform().position().x, 5.0f, 0.1f) << "a point whose player is set waits";
    set->getComponent<Respawn_Player>()->Respawn();
    EXPECT_NEAR(hero->transform().position().x, -5.0f, 1e-3f);
}

// The zone re-arm switches the zone off for its time (game time) and then on again; missing
// references are skipped.
TEST_F(ParkourAddOnsTest, ZoneReArmSwitchesTheZoneOffForItsTime) {
    Object* zone = spawn({{"name", "Zone"},
                          {"components",
                           {{{"type", "BoxCollider"}, {"isTrigger", true}},
                            {{"type", "MotorZone"}},
                            {{"type", "EnableZone"}, {"_T", 1.5}}}}});
    auto* rearm = zone->getComponent<EnableZone>();
    auto* z = zone->getComponent<MotorZone>();
    EXPECT_EQ(rearm->zonee.get(), z) << "the zone beside it";
    rearm->ActivateZone();
    EXPECT_FALSE(z->enabled());
    runFor(1.4);
    EXPECT_FALSE(z->enabled());
    runFor(0.2);
    EXPECT_TRUE(z->enabled());
    rearm->zonee.reset();
    rearm->ActivateZone();
    runFor(2.0);
    EXPECT_TRUE(z->enabled());
}

// The pole-jump target glides the body of the character that ran into it (with the tag) onto the
// landing, with the character's own animator, not the first one of the scene; others are ignored.
TEST_F(ParkourAddOnsTest, PoleJumpTargetMatchesTheCharactersOwnAnimator) {
    spawn({{"name", "Decoy"},
           {"position", {20, 0, 0}},
           {"components", {{{"type", "Animator"}, {"controller", "Animation/Parkour.controller.json"}}}}});
    const auto runner = [](const char* name, float x, const json& tags) {
        const json states = {{{"type", "IdleState"}, {"ID", "Idle"}, {"Priority", 1}},
                             {{"type", "LocomotionState"}, {"ID", "Locomotion"}, {"Priority", 2}}};
        json comps = json::array();
        comps.push_back({{"type", "Rigidbody"}, {"mass", 60}, {"sleepThreshold", 0}});
        comps.push_back(
            {{"type", "CapsuleCollider"}, {"radius", 0.35}, {"height", 1.8}, {"center", {0, 0.9, 0}}});
        comps.push_back({{"type", "Animator"}, {"controller", "Animation/Parkour.controller.json"}});
        comps.push_back({{"type", "CharacterMotor"}, {"Tags", tags}});
        json children = json::array();
        children.push_back({{"name", "States"}, {"components", states}});
        return spawn(
            {{"name", name}, {"position", {x, 0, 0}}, {"components", comps}, {"children", children}});
    };
    Object* tagged = runner("Tagged", 0, {"Runner"});
    Object* plain = runner("Plain", 4, json::array());
    for (float x : {0.0f, 4.0f})
        box("Bar" + std::to_string(static_cast<int>(x)), {x, 0.6f, 2}, {1.5f, 1.2f, 0.3f});
    for (const char* bar : {"Bar0", "Bar4"}) {
        Object* b = Object::findPath(bar);
        auto* pj = b->addComponent<PoleJump_>();
        pj->PlayerTag = MotorTag("Runner");
        pj->TargetPosition = spawn({{"name", std::string(bar) + "Landing"}, {"position", {0, 0, 6}}});
    }
    frames(2);
    for (Object* o : {tagged, plain})
        motorOf(o)->SetInputAxis({0, 1});
    for (int i = 0; i < 120 && !Log::contains("PlayerEnter"); ++i)
        frames(1);
    ASSERT_TRUE(Log::contains("PlayerEnter"));
    runFor(0.3);
    EXPECT_EQ(Log::count("PlayerEnter"), 1);
    EXPECT_TRUE(tagged->getComponent<Animator>()->isMatchingTarget());
    EXPECT_FALSE(plain->getComponent<Animator>()->isMatchingTarget());
    EXPECT_FALSE(Object::findPath("Decoy")->getComponent<Animator>()->isMatchingTarget());
}

// Hand inverse kinematics: on, each hand with a target reaches it fully (a hand without one keeps its
// weights); off, both hands and the look-at let go.
TEST_F(ParkourAddOnsTest, HandInverseKinematicsReachesTheTargetsOrLetsGo) {
    Object* rig = spawn({{"name", "Climber"},
                         {"components",
                          {{{"type", "CharacterRig"}},
                           {{"type", "Animator"}, {"controller", "Animation/Parkour.controller.json"}},
                           {{"type", "IKControl"}, {"ikActive", true}}}}});
    spawn({{"name", "RightTarget"}, {"position", {0.4, 1.6, 0.3}}});
    rig->getComponent<IKControl>()->rightHandObj = Object::findPath("RightTarget");
    frames(2);
    Animator* a = rig->getComponent<Animator>();
    EXPECT_FLOAT_EQ(a->ikPositionWeight(AvatarIKGoal::RightHand), 1.0f);
    EXPECT_FLOAT_EQ(a->ikRotationWeight(AvatarIKGoal::RightHand), 1.0f);
    EXPECT_LT(glm::length(a->ikPosition(AvatarIKGoal::RightHand) - glm::vec3(0.4f, 1.6f, 0.3f)), 1e-4f);
    EXPECT_FLOAT_EQ(a->ikPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
    a->setLookAtWeight(0.7f);
    rig->getComponent<IKControl>()->ikActive = false;
    frames(2);
    EXPECT_FLOAT_EQ(a->ikPositionWeight(AvatarIKGoal::RightHand), 0.0f);
    EXPECT_FLOAT_EQ(a->ikRotationWeight(AvatarIKGoal::RightHand), 0.0f);
    EXPECT_FLOAT_EQ(a->lookAtWeight(), 0.0f);
}

// The swipe detector: at least 50 pixels within half a second; the main direction picks the event (a
// tie is horizontal), up, left and right with the strength. The runner's swipes: more than 50
// pixels, vertical only, with no time limit; up raises the jump event, down the slide event.
TEST_F(ParkourAddOnsTest, SwipeThresholds) {
    spawn({{"name", "Swipes"}, {"components", {{{"type", "SwipeManager"}}}}});
    // The two events, each answered by a catcher below it.
    const auto event = [](const std::string& name) {
        return spawn(
            {{"name", name},
             {"components",
              {{{"type", "MotorEvent"},
                {"Response", {{{"target", "@" + name + "/Caught:ObjectCatcher"}, {"op", "Catch"}}}}}}},
             {"children", {catcherSpec("Caught")}}});
    };
    Object* jump = event("Jumps");
    Object* slide = event("Slides");
    auto* runner = spawn({{"name", "Runner"}, {"components", {{{"type", "SwipeController"}}}}})
                       ->getComponent<SwipeController>();
    runner->JUMp = jump->getComponent<MotorEvent>();
    runner->Slide = slide->getComponent<MotorEvent>();
    std::vector<std::string> seen;
    float strength = -1.0f;
    const int token = 0;
    SwipeManager::OnSwipeUp.add(&token, [&](float s) { seen.push_back("up"), strength = s; });
    SwipeManager::OnSwipeDown.add(&token, [&] { seen.push_back("down"); });
    SwipeManager::OnSwipeLeft.add(&token, [&](float s) { seen.push_back("left"), strength = s; });
    SwipeManager::OnSwipeRight.add(&token, [&](float s) { seen.push_back("right"), strength = s; });
    struct Case {
        const char* name;
        glm::vec2 d;
        double seconds;
        const char* manager; // "" for none
        int jumps, slides;   // the runner's
    };
    const Case cases[] = {
        {"exactly 50 up", {0, 50}, 0.1, "up", 0, 0}, {"51 up", {0, 51}, 0.1, "up", 1, 0},
        {"49 up", {0, 49}, 0.1, "", 0, 0},           {"down", {10, -120}, 0.1, "down", 0, 1},
        {"tie", {80, 80}, 0.1, "right", 0, 0},       {"left", {-300, 20}, 0.1, "left", 0, 0},
        {"slow up", {0, 200}, 0.6, "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        const int jumps = caught("Jumps/Caught")->calls, slides = caught("Slides/Caught")->calls;
        swipe({300, 300}, glm::vec2(300, 300) + c.d, c.seconds);
        EXPECT_EQ(seen, std::string(c.manager).empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{c.manager});
        EXPECT_EQ(caught("Jumps/Caught")->calls - jumps, c.jumps);
        EXPECT_EQ(caught("Slides/Caught")->calls - slides, c.slides);
    }
    swipe({300, 300}, {300, 350});
    EXPECT_NEAR(strength, std::pow(50.0f / 300.0f, 0.7f), 1e-4f);
    swipe({300, 300}, {700, 300});
    EXPECT_FLOAT_EQ(strength, 1.0f);
    EXPECT_TRUE(Log::contains("Swipe Up Detected - Jump Triggered"));
    EXPECT_TRUE(Log::contains("Swipe Down Detected - Slide Triggered"));
    for (auto* e : {&SwipeManager::OnSwipeUp, &SwipeManager::OnSwipeLeft, &SwipeManager::OnSwipeRight})
        e->remove(&token);
    SwipeManager::OnSwipeDown.remove(&token);
}

// At time scale 0 no physics step runs: a character in the middle of a zipline, a fall and a slide
// keeps its place and its velocity finite, and goes on when time runs again.
TEST_F(ParkourAddOnsTest, TimeScaleZeroFreezesTheCharacterWithoutDividingByZero) {
    Object* hero = character({0, 3, 0});
    ProjectileFall* pf = addFallTuning(hero);
    ASSERT_TRUE(pf->isSetUp());
    frames(3);
    CharacterMotor* m = motorOf(hero);
    m->SetInputAxis({0, 1});
    Time::setTimeScale(0.0f);
    const glm::vec3 p = hero->transform().position();
    frames(30);
    EXPECT_EQ(hero->transform().position(), p);
    EXPECT_TRUE(std::isfinite(m->velocity().x) && std::isfinite(m->velocity().y));
    Time::setTimeScale(1.0f);
    runFor(2.0);
    EXPECT_GT(hero->transform().position().z, p.z + 2.0f);
    EXPECT_NEAR(hero->transform().position().y, 0.0f, 0.05f);
}
