// The open world "Tovin_Parkour": its manager's draws, the letter task, character changes, the bird,
// the pickups, the revive, the move to the missions and leaving, played in the real scene.
#include "HeadlessPresentation.h"
#include "RosterFixture.h"

#include "Brask/AdCountdown.h"
#include "Parkour_Asset/BirdFollower.h"
#include "Parkour_Asset/CountValue.h"
#include "Parkour_Asset/LetterCube.h"
#include "Parkour_Asset/Zerk_GameManager.h"
#include "QV_AllData/QV_MangeMusic.h"
#include "QV_AllData/StoredKeys.h"
#include "Tovin_Characters/Free_Mode_.h"
#include "Tovin_Characters/Increase_Text.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Maths.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/motor/MotorInput.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

using namespace engine;

namespace {
class OpenWorldTest : public RosterFixture {
protected:
    void TearDown() override {
        Input::clearAxisOverride("Vertical");
        Input::clearAxisOverride("Horizontal");
        RosterFixture::TearDown();
    }
    void openWorld() {
        open("Tovin_Parkour");
        ASSERT_TRUE(Zerk_GameManager::instance);
    }
    static Zerk_GameManager& manager() { return *Zerk_GameManager::instance; }
    static Object* played() { return manager().Tem_player.get(); }
    static CharacterMotor* motor() { return played()->getComponent<CharacterMotor>(); }
    // Puts the played character at a place, standing, and lets the contacts happen.
    void placeAt(glm::vec3 p) {
        motor()->teleport(p);
        motor()->setVelocity(glm::vec3(0.0f));
        step(3);
    }
    static std::vector<Object*> survivors(const std::string& parent) {
        std::vector<Object*> out;
        Object* p = at(parent);
        for (size_t i = 0; i < p->childCount(); ++i)
            if (!p->child(i)->destroyPending()) out.push_back(p->child(i));
        return out;
    }
    static std::string textOf(const std::string& path) { return at(path)->getComponent<Text>()->text; }
};

// The same city as a tiny scene of its own: a manager whose range fields ask for more groups and
// characters than its lists give.
nlohmann::json shortListsWorld() {
    using nlohmann::json;
    const auto group = [](const std::string& name) { return json{{"name", name}, {"active", false}}; };
    return {{"name", "World"},
            {"children",
             {{{"name", "Manager"},
               {"components",
                {{{"type", "Zerk_GameManager"},
                  {"RespawnnerRange", 6},
                  {"AlphabetRange", 5},
                  {"Respawner_Player", {"@World/S0", "@World/S1"}},
                  {"AlphaCube", {"@World/A0", "@World/A1"}},
                  {"players", {"@World/P0", "@World/P1"}},
                  {"ChacrtaterCubes", {"@World/C0", "@World/C1", "@World/C2"}}}}}},
              group("S0"),
              group("S1"),
              group("A0"),
              group("A1"),
              group("P0"),
              group("P1"),
              {{"name", "C0"}},
              {{"name", "C1"}},
              {{"name", "C2"}}}}};
}
} // namespace

// At start one of the six start groups and one of the five letter groups survive, drawn afresh at
// every load; the chosen character stands at the drawn group's respawn point and its own change point
// is the only one hidden.
TEST_F(OpenWorldTest, StartDrawsOneStartGroupOneLetterGroupAndPlacesTheChosenCharacter) {
    std::set<int> starts, letters;
    for (int run = 0; run < 6; ++run) {
        QV_HiddenData::instance.setFinalPlayer(run * 3 % 9);
        openWorld();
        const std::vector<Object*> s = survivors("StartGroups"), l = survivors("LetterGroups");
        ASSERT_EQ(s.size(), 1u);
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(s[0]->name, "Start" + std::to_string(manager().drawnStartGroup()));
        EXPECT_EQ(l[0]->name, "Group" + std::to_string(manager().drawnLetterGroup()));
        EXPECT_TRUE(s[0]->activeInHierarchy() && l[0]->activeInHierarchy());
        starts.insert(manager().drawnStartGroup());
        letters.insert(manager().drawnLetterGroup());

        const int chosen = run * 3 % 9;
        ASSERT_EQ(played(), at("Players")->child(static_cast<size_t>(chosen)));
        const glm::vec3 spot = s[0]->transform().position();
        EXPECT_NEAR(played()->transform().position().x, spot.x, 0.01f);
        EXPECT_NEAR(played()->transform().position().z, spot.z, 0.01f);
        EXPECT_EQ(at("Follow Rig")->getComponent<CameraRig>()->follow.get(), played());
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(at("Players")->child(static_cast<size_t>(i))->activeSelf(), i == chosen);
            EXPECT_EQ(on("ChangePoints/Point" + std::to_string(i)), i != chosen);
        }
    }
    EXPECT_GE(starts.size(), 2u);
    EXPECT_GE(letters.size(), 2u);
    EXPECT_TRUE(on("Canvas/Objective"));
    EXPECT_FALSE(on("Canvas/LoadingScreen"));
}

// Range fields larger than the lists they index, a chosen character the scene does not have and a
// change to a character outside the list: the draws stay inside the lists and nothing breaks.
TEST_F(OpenWorldTest, DrawsAndChangesStayInsideTheListsTheSceneGives) {
    for (int run = 0; run < 20; ++run) {
        QV_HiddenData::instance.setFinalPlayer(run % 2 == 0 ? 1 : 7);
        Object* world = Template::fromJson(shortListsWorld(), "short lists")->instantiate();
        Zerk_GameManager* m = world->findChild("Manager")->getComponent<Zerk_GameManager>();
        EXPECT_LT(m->drawnStartGroup(), 2);
        EXPECT_LT(m->drawnLetterGroup(), 2);
        frames(1);
        int startsLeft = 0;
        for (const char* g : {"S0", "S1"})
            startsLeft += world->findChild(g) ? 1 : 0;
        EXPECT_EQ(startsLeft, 1);
        if (run % 2 == 0) {
            EXPECT_EQ(m->Tem_player.get(), world->findChild("P1"));
        } else {
            EXPECT_FALSE(m->Tem_player) << "the scene has no character 7";
            EXPECT_TRUE(Log::contains("the scene has no character 7"));
        }
        Settings::setInt(StoredKeys::dummyplayermy, 5);
        m->ChangeCharacter();
        for (const char* c : {"C0", "C1", "C2"})
            EXPECT_TRUE(world->findChild(c)->activeSelf()) << c;
        Object::destroy(world);
        frames(1);
    }
}

// The letter task: each of the drawn group's four cubes, touched by the character, bursts, ticks its
// slot and goes; the fourth completes the task once (the replay panel); a later cube takes the count
// below zero without a second completion, and a second contact of one cube in the same step counts
// nothing.
TEST_F(OpenWorldTest, FourLetterCubesCompleteTheTaskOnce) {
    openWorld();
    const std::string group = "LetterGroups/Group" + std::to_string(manager().drawnLetterGroup());
    ASSERT_EQ(CountValue::instance->count, 4);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        Object* cube = at(group + "/Letter" + std::to_string(k));
        ASSERT_NE(cube, nullptr);
        EXPECT_FALSE(on("Canvas/HUD/Letters/Slot" + std::to_string(k) + "/Found"));
        placeAt(cube->transform().position() - glm::vec3(0, 0.9f, 0));
        EXPECT_EQ(CountValue::instance->count, 3 - k);
        EXPECT_TRUE(on("Canvas/HUD/Letters/Slot" + std::to_string(k) + "/Found"));
        EXPECT_EQ(at(group + "/Letter" + std::to_string(k)), nullptr);
        EXPECT_EQ(on("Canvas/AskPanel"), k == 3);
    }
    EXPECT_NE(at("LetterBlast"), nullptr);

    Object* extra =
        Template::fromJson(
            {{"name", "Extra"},
             {"position", {0, 1, -50}},
             {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}}, {{"type", "LetterCube"}}}}},
            "extra")
            ->instantiate();
    Collider* body = played()->getComponent<CapsuleCollider>();
    LetterCube* cube = extra->getComponent<LetterCube>();
    cube->onTriggerEnter(*body);
    cube->onTriggerEnter(*body);
    EXPECT_EQ(CountValue::instance->count, -1);
    EXPECT_EQ(Log::count("yahoo"), 1);
}

// Touching another character's change point opens the change panel and stores its index; the
// watched ad swaps the characters in place, keeping position and facing, and the change points follow
// (the new character's point hidden, the previous one's shown); the camera and the bird follow the new
// character. Changing to the character already played leaves it where it is.
TEST_F(OpenWorldTest, AChangePointSwapsTheCharacterInPlaceBehindAnAd) {
    withAds();
    QV_HiddenData::instance.setFinalPlayer(0);
    openWorld();
    advance(3.5); // the rewarded ad loads
    Object* before = played();
    placeAt(at("ChangePoints/Point3")->transform().position());
    EXPECT_TRUE(on("Canvas/ChangePanel"));
    EXPECT_EQ(Settings::getInt(StoredKeys::dummyplayermy), 3);
    // Walk off the point and turn, so that the swap has a place and a facing of its own to keep.
    const glm::vec3 spot(-60.0f, 0.0f, -40.0f);
    placeAt(spot);
    motor()->faceDirection({1, 0, 0});
    step(2);
    const glm::vec3 p = before->transform().position();
    const glm::quat r = before->transform().rotation();

    press("Canvas/ChangePanel/Box/Yes");
    acceptAndWatch();
    Object* after = played();
    ASSERT_EQ(after, at("Players")->child(3));
    EXPECT_FALSE(before->activeSelf());
    EXPECT_TRUE(after->activeSelf());
    EXPECT_LT(glm::length(after->transform().position() - p), 0.2f);
    EXPECT_GT(glm::dot(after->transform().forward(), before->transform().forward()), 0.99f);
    EXPECT_GT(std::abs(glm::dot(after->transform().rotation(), r)), 0.99f);
    EXPECT_FALSE(on("Canvas/ChangePanel"));
    EXPECT_FALSE(on("ChangePoints/Point3"));
    EXPECT_TRUE(on("ChangePoints/Point0"));
    EXPECT_EQ(textOf("AdsService/RewardPanel/Box/RewardText"), "Reward Granted ! Character Change");
    press("AdsService/RewardPanel/Box/Ok");
    EXPECT_EQ(at("Follow Rig")->getComponent<CameraRig>()->follow.get(), after);

    // The same character again: hidden and shown, and left in place.
    const glm::vec3 q = after->transform().position();
    manager().ChangeCharacter();
    step(2);
    EXPECT_EQ(played(), after);
    EXPECT_TRUE(after->activeSelf());
    EXPECT_LT(glm::length(after->transform().position() - q), 0.2f);
}

// The cage releases the chosen bird (and only it); the bird flies after the running character,
// never through the ground, and perches on its shoulder once it stands still.
TEST_F(OpenWorldTest, TheCageReleasesTheChosenBirdWhichFollowsAndPerches) {
    QV_HiddenData::instance.setFinalBird(2);
    openWorld();
    EXPECT_FALSE(on("Birds/Bird2"));
    placeAt(at("Environment/BirdCage")->transform().position());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(on("Birds/Bird" + std::to_string(i)), i == 2) << i;
    EXPECT_TRUE(Log::contains("QV_HiddenData.instance.finalBird2"));
    Object* bird = at("Birds/Bird2");
    // The bird starts far off, low, on the other side of the world's origin.
    bird->transform().setPosition(played()->transform().position() + glm::vec3(60.0f, 0.5f, 60.0f));
    // One physics step moves it along the straight line toward the shoulder of the standing
    // character, not around the world's origin.
    {
        const glm::vec3 from = bird->transform().position();
        const glm::vec3 goal = played()->findChild("shoulderPoint")->transform().position();
        for (int i = 0; i < 10 && bird->transform().position() == from; ++i)
            frames(1);
        const glm::vec3 expected = from + (goal - from) * (2.0f * 0.02f);
        EXPECT_LT(glm::length(bird->transform().position() - expected), 0.01f);
    }
    Input::setAxisOverride("Vertical", 1.0f);
    float lowest = 1e9f;
    for (int i = 0; i < 180; ++i) {
        step();
        lowest = std::min(lowest, bird->transform().position().y);
    }
    EXPECT_GT(lowest, 0.4f);
    EXPECT_FALSE(bird->getComponent<BirdFollower>()->sitting());
    EXPECT_LT(glm::length(bird->transform().position() - played()->transform().position()), 6.0f);
    Input::clearAxisOverride("Vertical");
    advance(4.0);
    EXPECT_TRUE(bird->getComponent<BirdFollower>()->sitting());
    EXPECT_LT(glm::length(bird->transform().position() -
                          played()->findChild("shoulderPoint")->transform().position()),
              0.1f);
}

// A coin counts once however many contacts the touch makes, hides, and is back 10 s later; the
// counter shows the pickups taken.
TEST_F(OpenWorldTest, ACoinCountsOnceAndComesBackTenSecondsLater) {
    openWorld();
    const int before = Increase_Text::score;
    Object* coin = at("Pickups/Coin30");
    Free_Mode_* pickup = coin->getComponent<Free_Mode_>();
    Collider* sensor = played()->findChild("PickupSensor")->getComponent<SphereCollider>();
    pickup->onTriggerEnter(*played()->getComponent<CapsuleCollider>()); // tagged "Animal": not a taker
    EXPECT_TRUE(coin->activeSelf());
    pickup->onTriggerEnter(*sensor);
    pickup->onTriggerEnter(*sensor);
    EXPECT_EQ(Increase_Text::score, before + 1);
    EXPECT_FALSE(coin->activeSelf());
    step(1);
    EXPECT_EQ(textOf("Canvas/HUD/Coins/Value"), std::to_string(before + 1));
    advance(9.8);
    EXPECT_FALSE(coin->activeSelf());
    advance(0.4);
    EXPECT_TRUE(coin->activeSelf());
    // Run through a coin of the street: one more.
    placeAt(at("Pickups/Coin0")->transform().position() - glm::vec3(0, 1, 0));
    EXPECT_EQ(Increase_Text::score, before + 2);
}

// Water offers the revive and stops time; refused: the fail text, after 3 s the fail panel, and the
// forced-interstitial countdown ends. Watched: play resumes on dry ground, at the last respawn point the
// character passed (not in the water, which would offer the revive again), and the countdown waits 40 s
// again.
TEST_F(OpenWorldTest, WaterOffersTheReviveWhichPutsTheCharacterBackOrFails) {
    withAds();
    openWorld();
    advance(3.5);
    const glm::vec3 pool = at("Environment/Pool0")->transform().position();
    Object* passed = nullptr; // the respawn point nearest the pool
    for (size_t i = 0; i < at("RespawnPoints")->childCount(); ++i) {
        Object* p = at("RespawnPoints")->child(i);
        if (!passed || glm::distance(p->transform().position(), pool) <
                           glm::distance(passed->transform().position(), pool))
            passed = p;
    }
    ASSERT_NE(passed, nullptr);
    EXPECT_GT(glm::distance(passed->transform().position(), pool), 8.0f) << "clear of the water";
    placeAt(passed->transform().position());
    placeAt(pool);
    EXPECT_TRUE(on("Canvas/RevivePannel"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    const glm::vec3 where = passed->transform().position();
    AdCountdown::counter = 12.0f;
    press("Canvas/RevivePannel/Box/Yes");
    for (int i = 0; i < 1000 && !(ads::AdDisplay::current() && ads::AdDisplay::current()->rewardEarned); ++i)
        step();
    ads::AdDisplay::close();
    step(2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(on("Canvas/RevivePannel"));
    EXPECT_GE(AdCountdown::counter, 39.0f);
    EXPECT_LT(glm::length(played()->transform().position() - where), 0.5f);
    step(30);
    EXPECT_FALSE(on("Canvas/RevivePannel")) << "out of the water";

    manager().Revive();
    press("Canvas/RevivePannel/Box/No");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(AdCountdown::missionFailed);
    EXPECT_TRUE(on("Canvas/LevelFailedText"));
    advance(2.9);
    EXPECT_FALSE(on("Canvas/LevelFailedPannel"));
    advance(0.2);
    EXPECT_TRUE(on("Canvas/LevelFailedPannel"));
    EXPECT_FALSE(on("Canvas/LevelFailedText"));
}

// The move to the missions: the watched ad shows the loading picture, stops the ad countdown and 7 s
// later loads the mission scene with "Mode" still 2 and the mission index unchanged. Without any ad
// the no-ad message shows and no loading picture is left standing; refused, the countdown goes on.
TEST_F(OpenWorldTest, TheMoveToTheMissionsGoesThroughARewardedAdAndKeepsModeTwo) {
    struct Case {
        const char* name;
        bool rewarded, interstitial;
    };
    for (const Case c : {Case{"no ad", false, false}, Case{"rewarded", true, true}}) {
        SCOPED_TRACE(c.name);
        restart();
        withAds(c.rewarded, c.interstitial);
        Settings::setInt(StoredKeys::Mode, 2);
        QV_HiddenData::instance.CurrentMission = 3;
        openWorld();
        advance(3.5);
        press("Canvas/HUD/Missions");
        ASSERT_TRUE(on("Canvas/AskMoveLevel"));
        press("Canvas/AskMoveLevel/Box/Yes");
        EXPECT_FALSE(on("Canvas/FakeLoading"));
        if (!c.rewarded) {
            EXPECT_TRUE(on("AdsService/MessagePanel"));
            advance(8.0);
            EXPECT_EQ(scene(), "Tovin_Parkour");
            EXPECT_FALSE(AdCountdown::missionFailed);
            continue;
        }
        acceptAndWatch();
        EXPECT_TRUE(on("Canvas/FakeLoading"));
        EXPECT_FALSE(on("Canvas/AskMoveLevel"));
        EXPECT_TRUE(AdCountdown::missionFailed);
        EXPECT_EQ(textOf("AdsService/RewardPanel/Box/RewardText"), "Reward Granted ! Move Runner Levels");
        press("AdsService/RewardPanel/Box/Ok");
        advance(6.5);
        EXPECT_EQ(scene(), "Tovin_Parkour");
        advance(0.6);
        EXPECT_EQ(scene(), "QV_PlayGame");
        EXPECT_EQ(Settings::getInt(StoredKeys::Mode), 2);
        EXPECT_EQ(QV_HiddenData::instance.CurrentMission, 3);
    }

    restart();
    withAds();
    openWorld();
    AdCountdown::missionFailed = true;
    press("Canvas/HUD/Missions");
    press("Canvas/AskMoveLevel/Box/No");
    EXPECT_FALSE(AdCountdown::missionFailed);
    EXPECT_FALSE(on("Canvas/AskMoveLevel"));
}

// Pause stops time; restart and back show the loading picture, give up the drawn start group and
// load their scenes 5 s later.
TEST_F(OpenWorldTest, RestartAndBackLoadTheirScenesFiveSecondsLater) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case c : {Case{"Restart", "Tovin_Parkour"}, Case{"Menu", "QV_MissionSelectionData"}}) {
        SCOPED_TRACE(c.button);
        openWorld();
        press("Canvas/HUD/Pause");
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_TRUE(on("Canvas/PausePannel"));
        press(std::string("Canvas/PausePannel/Box/") + c.button);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(on("Canvas/PausePannel"));
        EXPECT_TRUE(on("Canvas/LoadingScreen"));
        EXPECT_TRUE(survivors("StartGroups").empty());
        advance(4.8);
        EXPECT_TRUE(on("Canvas/LoadingScreen"));
        advance(0.4);
        EXPECT_EQ(scene(), c.scene);
        if (std::string(c.scene) == "Tovin_Parkour") {
            EXPECT_FALSE(on("Canvas/LoadingScreen"));
        }
    }
}

// A leaving open world leaves whatever the player touches under the loading picture: falling into a
// pool offers no revive and stops no time, pause does nothing, and the next scene comes on time.
TEST_F(OpenWorldTest, ALeavingWorldLeavesWhateverThePlayerTouches) {
    struct Case {
        const char* what;
        std::function<void()> leave;
        double seconds;
        const char* scene;
    };
    const Case cases[] = {
        {"restart", [] { manager().Restart(); }, 5.0, "Tovin_Parkour"},
        {"back", [] { manager().MainMenu(); }, 5.0, "QV_MissionSelectionData"},
        {"move to the missions", [] { manager().MoveLevel(); }, 7.0, "QV_PlayGame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openWorld();
        c.leave();
        placeAt(at("Environment/Pool0")->transform().position());
        manager().PauseGame();
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(on("Canvas/RevivePannel"));
        EXPECT_FALSE(on("Canvas/PausePannel"));
        advance(c.seconds - 0.2);
        EXPECT_EQ(scene(), "Tovin_Parkour");
        advance(0.4);
        EXPECT_EQ(scene(), c.scene);
    }
}

// Held forward, the character runs along its street at its running speed and stays on the ground.
TEST_F(OpenWorldTest, HeldForwardTheCharacterRunsAlongItsStreet) {
    openWorld();
    const glm::vec3 from = played()->transform().position();
    Input::setAxisOverride("Vertical", 1.0f);
    advance(5.0);
    const glm::vec3 to = played()->transform().position();
    EXPECT_GT(to.z - from.z, 25.0f);
    EXPECT_NEAR(to.y, 0.0f, 0.1f);
    EXPECT_EQ(motor()->activeStateID().name(), "Locomotion");
}

// The follow camera keeps the character in the picture and stays out of the buildings: after a turn
// into a cross street along a building's corner it comes round behind the character, with the character's
// back to a building it stays in front of the wall, and down a zipline it keeps the rider in view. In
// every frame nothing solid stands between the character's chest and the camera, the camera is inside
// nothing, and the character is inside the picture.
TEST_F(OpenWorldTest, TheCameraKeepsTheCharacterInViewAndStaysOutOfTheBuildings) {
    openWorld();
    const LayerMask solid = LayerMask::getMask({"Default", "ClimbableWalls"});
    const auto seen = [&]() -> ::testing::AssertionResult {
        const glm::vec3 chest = played()->transform().position() + glm::vec3(0, 1.2f, 0);
        const glm::vec3 eye = Camera::main()->transform().position();
        RaycastHit hit;
        if (Physics::raycast(chest, eye - chest, hit, glm::distance(eye, chest), solid,
                             QueryTriggerInteraction::Ignore))
            return ::testing::AssertionFailure()
                   << "the view is blocked by " << hit.collider->object().path();
        if (Physics::checkSphere(eye, 0.1f, solid, QueryTriggerInteraction::Ignore))
            return ::testing::AssertionFailure() << "the camera is inside something";
        const glm::vec3 p = Camera::main()->worldToViewportPoint(chest);
        if (p.z <= 0 || p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1)
            return ::testing::AssertionFailure()
                   << "the character is out of the picture at " << p.x << ", " << p.y;
        return ::testing::AssertionSuccess();
    };
    // Puts the character somewhere, facing a way, with the camera where it follows from (behind it,
    // wherever that is), and lets the camera settle.
    const auto standAt = [&](glm::vec3 where, float yaw) {
        MotorInput::placeCharacter(*motor(), where);
        played()->transform().setRotation(maths::euler({0, yaw, 0}));
        const glm::vec3 back = maths::euler({0, yaw, 0}) * glm::vec3(0, 3.4f, -7.0f);
        at("Follow Rig")
            ->getComponent<CameraRig>()
            ->forceCameraPosition(where + back, maths::lookRotation(-back));
        advance(2.0);
    };
    const auto watch = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            step();
            ASSERT_TRUE(seen()) << "frame " << i;
        }
    };

    {
        SCOPED_TRACE("a turn round a building's corner into a cross street");
        standAt({-40, 0, -56}, 0); // in a north-south street, before the corner of the block to the east
        Input::setAxisOverride("Vertical", 1.0f);
        watch(1.4);
        Input::setAxisOverride("Vertical", 0.0f);
        Input::setAxisOverride("Horizontal", 1.0f); // east, along the block's north face
        watch(3.0);
        Input::setAxisOverride("Horizontal", 0.0f);
        const glm::vec3 look = Camera::main()->transform().forward();
        EXPECT_GT(glm::dot(glm::normalize(glm::vec3(look.x, 0, look.z)), motor()->forward()), 0.85f)
            << "the camera has come round behind the character";
    }
    {
        SCOPED_TRACE("its back to a building");
        standAt({-20, 0, -46.8f}, 0); // a step north of a block's north face, facing away from it
        watch(2.0);
        standAt({-8 + 1.2f, 0, -20}, 270); // beside a block's east face, facing west, toward it
        watch(2.0);
    }
    {
        SCOPED_TRACE("its back right against a building");
        // With no room behind, the camera climbs over the character's head and looks down past it, with
        // no wall nearer than the near plane and never inside the character.
        const auto roomy = [&]() -> ::testing::AssertionResult {
            const Camera* camera = Camera::main();
            const glm::vec3 eye = camera->transform().position();
            if (Physics::checkSphere(eye, camera->nearClipPlane, solid, QueryTriggerInteraction::Ignore))
                return ::testing::AssertionFailure() << "a wall is within the near plane";
            const glm::vec3 feet = played()->transform().position();
            const glm::vec2 off(eye.x - feet.x, eye.z - feet.z);
            if (glm::length(off) < 0.35f + camera->nearClipPlane &&
                eye.y < feet.y + 1.8f + camera->nearClipPlane)
                return ::testing::AssertionFailure() << "the camera is inside the character";
            return ::testing::AssertionSuccess();
        };
        standAt({-20, 0, -48 + 0.4f}, 0); // the block's north face is at z -48: the back touches it
        for (int i = 0; i < static_cast<int>(2.0 / kDt); ++i) {
            step();
            ASSERT_TRUE(seen()) << "frame " << i;
            ASSERT_TRUE(roomy()) << "frame " << i;
        }
        const glm::vec3 feet = played()->transform().position();
        const glm::vec3 eye = Camera::main()->transform().position();
        EXPECT_GT(eye.y, feet.y + 1.8f) << "the camera is over the character's head";
        const glm::vec3 head = Camera::main()->worldToViewportPoint(feet + glm::vec3(0, 1.7f, 0));
        EXPECT_TRUE(head.z > 0 && head.x > 0 && head.x < 1 && head.y > 0 && head.y < 1)
            << "the head is on screen at " << head.x << ", " << head.y;
        // PARKOUR_CAMERA_PICTURES=DIR keeps a picture of this view at each window size, to look at.
        if (const char* folder = std::getenv("PARKOUR_CAMERA_PICTURES")) {
            for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
                auto presentation = headlessPresentation(size);
                drawKept(*presentation);
                std::string error;
                const std::string file = std::string(folder) + "/back_to_wall_" + std::to_string(size.x) +
                                         "x" + std::to_string(size.y) + ".png";
                EXPECT_TRUE(presentation->screenshot(file, error)) << error;
            }
        }
    }
    {
        SCOPED_TRACE("down a zipline");
        Object* zone = at("Environment/Ziplines/ZipWest/Zone");
        const glm::vec3 start = zone->transform().position();
        standAt({start.x + 3.0f, 12.0f, start.z}, 270); // on the high roof, facing the cable's way (west)
        Input::setAxisOverride("Vertical", 1.0f);
        bool rode = false;
        for (int i = 0; i < 60 * 6; ++i) {
            step();
            rode |= motor()->activeStateID().name() == "Zipline";
            ASSERT_TRUE(seen()) << "frame " << i << " in " << motor()->activeStateID().name();
        }
        EXPECT_TRUE(rode);
        Input::setAxisOverride("Vertical", 0.0f);
    }
}

// Every parkour piece of the city carries the character where it should: each zipline from its roof
// onto the lower roof across the street, each swing onto its platform, each pole jump over its bar.
TEST_F(OpenWorldTest, EveryZiplineSwingAndPoleJumpLandsTheCharacterOnItsTarget) {
    openWorld();
    struct Piece {
        std::string zone;   // the piece's zone
        std::string state;  // the state it starts
        std::string target; // where the character lands: a roof block, a platform or a landing mark
    };
    std::vector<Piece> pieces;
    const std::pair<const char*, const char*> lines[] = {{"ZipWest", "Block00"}, {"ZipSouth", "Block02"},
                                                         {"ZipEast", "Block13"}, {"ZipNorth", "Block22"},
                                                         {"ZipHigh", "Block31"}, {"ZipDown", "Block11"}};
    for (const auto& [line, roof] : lines)
        pieces.push_back({std::string("Environment/Ziplines/") + line + "/Zone", "Zipline",
                          std::string("Environment/") + roof});
    for (const char* swing : {"SwingSouth", "SwingCentre", "SwingNorth"}) {
        const std::string at = std::string("Environment/Swings/") + swing;
        pieces.push_back(
            {at + "/Zone", swing == std::string("SwingCentre") ? "Swing" : "SwingState", at + "/Platform"});
    }
    for (const char* pole : {"PoleSouth", "PoleMiddle", "PoleNorth", "PoleEast", "PoleWest"}) {
        const std::string at = std::string("Environment/PoleJumps/") + pole;
        pieces.push_back({at + "/Zone", "PoleJump", at + "/Landing"});
    }
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.zone);
        Object* zone = at(p.zone);
        ASSERT_NE(zone, nullptr);
        Object* target = at(p.target);
        ASSERT_NE(target, nullptr);
        // Into the zone from behind it, facing the way the piece goes.
        const glm::vec3 to = target->transform().position() - zone->transform().position();
        motor()->faceDirection({to.x, 0.0f, to.z});
        const Bounds area = zone->getComponent<Collider>()->bounds();
        glm::vec3 spot = area.center - glm::normalize(glm::vec3(to.x, 0, to.z)) * 0.5f;
        RaycastHit floor;
        ASSERT_TRUE(Physics::raycast(spot + glm::vec3(0, area.extents.y, 0), {0, -1, 0}, floor, 6.0f,
                                     Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
        spot.y = floor.point.y;
        motor()->teleport(spot);
        motor()->setVelocity(glm::vec3(0.0f));
        bool started = false;
        for (int i = 0; i < 30 && !started; ++i) {
            step();
            started = motor()->activeStateID().name() == p.state;
        }
        EXPECT_TRUE(started) << motor()->activeStateID().name();
        for (int i = 0; i < 600 && motor()->activeStateID().name() != "Idle"; ++i)
            step();
        EXPECT_EQ(motor()->activeStateID().name(), "Idle");
        const glm::vec3 landed = played()->transform().position();
        const Bounds b = target->getComponent<Collider>()
                             ? target->getComponent<Collider>()->bounds()
                             : Bounds{target->transform().position(), glm::vec3(2.5f, 0, 2.5f)};
        EXPECT_NEAR(landed.y, b.center.y + b.extents.y, 0.2f);
        EXPECT_LE(std::abs(landed.x - b.center.x), b.extents.x + 0.5f) << landed.x;
        EXPECT_LE(std::abs(landed.z - b.center.z), b.extents.z + 0.5f) << landed.z;
    }
}

// A first play is heard at full volume, as in the missions; the volume is stored only when the slider
// moves, and the next visit plays at the stored volume.
TEST_F(OpenWorldTest, GameplayVolumeIsFullUntilTheSliderMovesAndStoredOnlyThen) {
    returningPlayer();
    loadMenu();
    ASSERT_TRUE(QV_MangeMusic::instance && QV_MangeMusic::instance->GamePlayMusic);
    AudioSource& music = *QV_MangeMusic::instance->GamePlayMusic->getComponent<AudioSource>();
    music.volume = 0.0f;
    openWorld();
    EXPECT_FLOAT_EQ(music.volume, 1.0f);
    EXPECT_FLOAT_EQ(at("Canvas/PausePannel/Box/Volume")->getComponent<Slider>()->value(), 1.0f);
    EXPECT_FALSE(Settings::hasKey(StoredKeys::SetVolume)) << "starting the open world stores nothing";
    manager().Game_Volume(0.3f);
    EXPECT_FLOAT_EQ(music.volume, 0.3f);
    EXPECT_FLOAT_EQ(Settings::getFloat(StoredKeys::SetVolume), 0.3f);

    openWorld();
    EXPECT_FLOAT_EQ(music.volume, 0.3f) << "the next visit starts at the stored volume";
}
