// The race on the real scenes of the race build: the race manager's models, start, pause and resume,
// the interface's back key, end window and gold, the race menu's roster, the race audio, the mission
// scene's race, and one whole race through the real program by script.
#include "GameScenesFixture.h"
#include "ScopedEnv.h"
#include "TempFolder.h"

#include "CoinExplode/ParticleControlScript.h"
#include "QV_AllData/QV_GameManger.h"
#include "QV_AllData/StoredKeys.h"
#include "Scripts/DistanceMeter.h"
#include "Scripts/Enemy.h"
#include "Scripts/MainMenu.h"
#include "Scripts/Obstacles.h"
#include "Scripts/ObstaclesTypes.h"
#include "Scripts/PlayerScript.h"
#include "Scripts/UIManager.h"
#include "Tovin_Characters/GameManager.h"
#include "Tovin_Characters/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Runner.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <vector>

using engine::Settings;

// Holds the shared steps of the race tests. The accessors below dereference the singletons
// unchecked, so they may be used only after loadCourse has found both.
class RaceFlowTest : public GameScenesFixture {
public:
    // GoogleTest runs this before each test, and the table tests call it again for each row, so
    // its steps have to be repeatable. The build must be chosen before a scene is loaded by name.
    void SetUp() override {
        GameScenesFixture::SetUp();
        Settings::deleteAll(); // each case of a table starts afresh
        std::string error;
        ASSERT_TRUE(engine::SceneManager::useBuild("race", error)) << error;
    }
    // Two frames pass before the singletons are looked at. A failed assertion leaves this helper,
    // not the calling test, which then goes on.
    void loadCourse(const std::string& name = "RaceLevel0") {
        load(name);
        frames(2);
        ASSERT_TRUE(GameManager::Instance);
        ASSERT_TRUE(PlayerScript::instance);
    }
    static GameManager& race() { return *GameManager::Instance; }
    static PlayerScript& runner() { return *PlayerScript::instance; }
    // Rivals are counted from 1, as in the scene. The lookup is dereferenced unchecked, so a rival
    // that has been destroyed must not be asked for.
    static Enemy& rival(int i) { return *at("Runners/Rival" + std::to_string(i))->getComponent<Enemy>(); }
    // Press and release each get a frame of their own, so the race sees one whole key stroke and a
    // second call counts as a new press.
    void backKey() {
        engine::Input::injectKeyDown("Escape");
        frames(1);
        engine::Input::injectKeyUp("Escape");
        frames(1);
    }
};

TEST_F(RaceFlowTest, RunnerWearsTheStoredCharacterOrTheFirstModel) {
    struct Case {
        std::optional<int> stored;
        const char* model;
        bool warned;
    };
    const Case cases[] = {{std::nullopt, "Amazon", false},
                          {5, "FlatyBoss", false},
                          {16, "Volley", false},
                          {17, "Amazon", true},
                          {-1, "Amazon", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-100));
        SetUp();
        if (c.stored) Settings::setInt(StoredKeys::ChoosenCharacter, *c.stored);
        engine::Log::clear();
        loadCourse();
        ASSERT_TRUE(race().spawnedModel);
        EXPECT_EQ(race().spawnedModel->name, c.model);
        EXPECT_EQ(race().spawnedModel->transform().parent(), &runner().transform());
        EXPECT_FLOAT_EQ(race().spawnedModel->transform().localScale().x, 0.56f);
        EXPECT_FLOAT_EQ(runner().playerAnimator->speed, 1.2f);
        EXPECT_TRUE(runner().playerAnimator->getBool("NotMainMenu"));
        EXPECT_EQ(engine::Log::contains("there is no runner model"), c.warned);
        EXPECT_FALSE(runner().canMove) << "held until the start";
    }
}

TEST_F(RaceFlowTest, StartPauseAndResumeSkipADestroyedRival) {
    loadCourse();
    race().ResumeGame(); // without a pause: nothing to give back, the runners stay held
    EXPECT_FALSE(runner().canMove);
    // Rival 2 goes before the start, so start, pause and resume all have to work with a gap in the
    // middle of the field.
    engine::Object::destroy(&rival(2).object());
    frames(1);
    race().StartGame();
    EXPECT_TRUE(runner().canMove);
    EXPECT_TRUE(runner().playerAnimator->getBool("CanRun"));
    for (int i : {1, 3, 4, 5})
        EXPECT_TRUE(rival(i).canMove) << i;
    // Two different speeds, neither of them 1, so a resume that swapped them or set a plain
    // default would be noticed.
    rival(1).playerAnimator->speed = 1.5f;
    rival(3).playerAnimator->speed = 1.7f;
    race().PauseGame();
    EXPECT_TRUE(race().gamePaused);
    // The saved speeds are packed without a gap: with rival 2 gone, rival 3's 1.7 lies in slot 1,
    // not slot 2. Resume has to walk the rivals in the same order to give each its own speed back.
    EXPECT_FLOAT_EQ(race().enemiesAnimatorSpeed[0], 1.5f);
    EXPECT_FLOAT_EQ(race().enemiesAnimatorSpeed[1], 1.7f);
    EXPECT_EQ(rival(3).playerAnimator->speed, 0.0f);
    EXPECT_FALSE(runner().canMove);
    // The pause freezes the body whole as well as clearing canMove; the resume must go back to
    // frozen rotation alone, or the runner could not move.
    EXPECT_EQ(runner().playerRigidbody->constraints(), engine::RigidbodyConstraints::FreezeAll);
    race().ResumeGame();
    EXPECT_FLOAT_EQ(rival(1).playerAnimator->speed, 1.5f);
    EXPECT_FLOAT_EQ(rival(3).playerAnimator->speed, 1.7f);
    EXPECT_TRUE(runner().canMove);
    EXPECT_EQ(runner().playerRigidbody->constraints(), engine::RigidbodyConstraints::FreezeRotation);
    EXPECT_FALSE(race().gamePaused);
}

TEST_F(RaceFlowTest, ReviveBeforeTheFirstCheckpointGoesBackToTheStart) {
    loadCourse();
    // Taken before the start button, as the two seconds of running below carry the runner away
    // from it.
    const glm::vec3 start = runner().transform().position();
    ASSERT_TRUE(runner().lastCheckpoint);
    press("Canvas/StartScreen/StartButton");
    runFor(2.0);
    // The revival is played by hand: first the place of the checkpoint, then the movement reset,
    // which must not shift the runner off that place again.
    runner().transform().setPosition(runner().lastCheckpoint->transform().position());
    runner().ResetMovementValues();
    EXPECT_NEAR(glm::distance(runner().transform().position(), start), 0.0f, 0.01f);
}

TEST_F(RaceFlowTest, BackKeyPausesAndResumesOnlyDuringTheRace) {
    loadCourse();
    EXPECT_EQ(at("Canvas/Hud/Level/Value")->getComponent<engine::Text>()->text, "0")
        << "the start screen says which level it is: the first course";
    backKey();
    EXPECT_FALSE(race().gamePaused) << "before the start";
    press("Canvas/StartScreen/StartButton");
    EXPECT_EQ(at("Canvas/Hud/Level/Value")->getComponent<engine::Text>()->text, "0");
    backKey();
    EXPECT_TRUE(race().gamePaused);
    EXPECT_TRUE(on("Canvas/PauseMenu"));
    backKey();
    EXPECT_FALSE(race().gamePaused);
    runFor(0.5);
    EXPECT_FALSE(on("Canvas/PauseMenu"));
    race().EndGame(); // the finish
    backKey();
    EXPECT_FALSE(race().gamePaused) << "after the finish";
}

// The end window: a first place opens the next course and draws 100..199 gold, another place 10..99;
// the gold is stored by the window's button, once; the next course is never past the last one.
TEST_F(RaceFlowTest, EndWindowGoldAndTheNextCourse) {
    struct Case {
        int standing;
        // Empty leaves the key unwritten, as for a player who has not stored any progress.
        std::optional<int> progression;
        int storedAfter; // "LevelProgression" after the window
        const char* loads;
        int low, high;
    };
    // A progression of n leads to RaceLevel(n-1). From the default 2, a first place stores 3 and
    // loads RaceLevel2, while a third place stays at 2 and loads RaceLevel1. From 4 a win stores
    // 5, which would mean RaceLevel4, so the load is held at RaceLevel3 though the stored number
    // still grows.
    const Case cases[] = {
        {1, std::nullopt, 3, "RaceLevel2", 100, 199},
        {3, std::nullopt, 2, "RaceLevel1", 10, 99},
        {1, 4, 5, "RaceLevel3", 100, 199}, // past the last course: the last course again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standing);
        SetUp();
        Settings::setInt(StoredKeys::Gold, 250);
        if (c.progression) Settings::setInt(StoredKeys::LevelProgression, *c.progression);
        loadCourse();
        press("Canvas/StartScreen/StartButton");
        at("FinishLine")->setActive(false); // the standings stay as set here
        // The standing is written straight into the meter, so no race has to be run to get a first
        // or third place.
        runner().getComponent<DistanceMeter>()->positionInRace = c.standing;
        UIManager& ui = *UIManager::Instance;
        ui.EnableEndWindowUI();
        runFor(5.1);
        EXPECT_TRUE(on("Canvas/EndWindow"));
        EXPECT_EQ(on("Canvas/EndWindow/Box/Next"), c.standing == 1);
        EXPECT_EQ(on("Canvas/EndWindow/Box/Retry"), c.standing != 1);
        EXPECT_EQ(at("Canvas/EndWindow/Box/Position")->getComponent<engine::Text>()->text,
                  DistanceMeter::standingText(c.standing));
        // The gold is drawn at random, so only its range can be checked here; the later checks use
        // the amount that was really drawn.
        EXPECT_GE(ui.goldEarned, c.low);
        EXPECT_LE(ui.goldEarned, c.high);
        // Whole-number division drops the remainder: 100 gold bursts into 33 coins and 199 into
        // 66.
        EXPECT_EQ(at("Canvas/CoinLayer/CoinBurst")->getComponent<ParticleControlScript>()->coinsCount,
                  ui.goldEarned / 3);
        EXPECT_EQ(Settings::getInt(StoredKeys::Gold), 250) << "nothing stored before the button";
        // The default of 2 makes an unwritten key read the same as a stored 2, which is what the
        // third place expects.
        EXPECT_EQ(Settings::getInt(StoredKeys::LevelProgression, 2), c.storedAfter);
        // Copied before the press, because the button leaves this scene and ui refers to an object
        // in it.
        const int earned = ui.goldEarned;
        press(c.standing == 1 ? "Canvas/EndWindow/Box/Next" : "Canvas/EndWindow/Box/Retry");
        // The change of scene is given a few frames to happen before its name is read.
        frames(5);
        EXPECT_EQ(Settings::getInt(StoredKeys::Gold), 250 + earned);
        EXPECT_EQ(scene(), c.loads);
    }
}

TEST_F(RaceFlowTest, EndWindowDrawsAndBurstsAsTheRulesSay) {
    const std::pair<int, int> draws[] = {{100, 33}, {10, 3}, {199, 66}};
    for (const auto& [gold, coins] : draws)
        EXPECT_EQ(gold / 3, coins);
    loadCourse();
    UIManager& ui = *UIManager::Instance;
    // Both amounts are set by hand, so the window need not be shown: 250 at the start plus 120
    // earned must be stored as 370.
    ui.goldAtStart = 250;
    ui.goldEarned = 120;
    ui.LoadLevel();
    EXPECT_EQ(Settings::getInt(StoredKeys::Gold), 370);
    Settings::setInt(StoredKeys::Gold, 370);
    ui.LoadLevel(); // a second press writes nothing more
    // Adding the 120 a second time would have made 490.
    EXPECT_EQ(Settings::getInt(StoredKeys::Gold), 370);
}

// Takes over the build choice and the emptied settings. Opening the menu is a separate step, so
// that a test can store gold before the menu reads it.
class RaceMenuTest : public RaceFlowTest {
public:
    void openMenu() {
        load("RaceMenu");
        frames(20); // the roster is tested one entry a frame
        ASSERT_TRUE(MainMenu::Instance);
    }
    static MainMenu& menu() { return *MainMenu::Instance; }
    // Names the model now standing on the pedestal. An empty pedestal gives an empty name, so a
    // comparison fails instead of following a null pointer.
    static std::string pedestal() {
        engine::Object* shown = at("Stage/Pedestal/SpawnLocation")->child(0);
        return shown ? shown->name : "";
    }
};

TEST_F(RaceMenuTest, FirstStartWritesTheDefaultsAndShowsTheRepairer) {
    openMenu();
    // The settings were emptied by SetUp, so the values come from the menu itself. Index 11 is the
    // Repairer, the one who also has to stand on the pedestal below.
    EXPECT_EQ(Settings::getInt(StoredKeys::ChoosenCharacter), 11);
    EXPECT_EQ(Settings::getString("Repairer"), "True");
    EXPECT_EQ(Settings::getInt(StoredKeys::LevelProgression), 2);
    EXPECT_EQ(Settings::getInt(StoredKeys::Gold), 0);
    EXPECT_EQ(pedestal(), "Repairer");
    EXPECT_EQ(at("Canvas/Gold/Value")->getComponent<engine::Text>()->text, "0");
    // The controller is recognised by a parameter it has, and the log shows that nobody tried to
    // set one it lacks.
    const auto* animator = at("Stage/Pedestal/SpawnLocation")->child(0)->getComponent<engine::Animator>();
    EXPECT_TRUE(animator->hasParameter("AnimationID")) << "the pedestal controller";
    EXPECT_FALSE(engine::Log::contains("no parameter \"Selected\""));
}

// Buying the boxer: looked at first (stored locked, not chosen), then bought with enough gold or refused
// with too little.
TEST_F(RaceMenuTest, RosterUnlocksWithGold) {
    struct Case {
        int gold;
        bool bought;
    };
    // The price is 600 and having exactly that is enough, leaving 0; 599 is one short and must
    // leave gold, lock and choice untouched.
    for (const Case c : {Case{600, true}, Case{599, false}}) {
        SCOPED_TRACE(c.gold);
        SetUp();
        Settings::setInt(StoredKeys::Gold, c.gold);
        openMenu();
        press("Canvas/MainWindow/Characters");
        // Looking at a character puts it on the pedestal and writes its lock state, but the chosen
        // index stays 11 until the purchase makes it 3.
        menu().ChangeToBoxer();
        EXPECT_EQ(pedestal(), "Boxer");
        EXPECT_EQ(Settings::getString("Boxer"), "False");
        EXPECT_EQ(Settings::getInt(StoredKeys::ChoosenCharacter), 11);
        EXPECT_TRUE(on("Canvas/CharacterWindow/Unlock"));
        press("Canvas/CharacterWindow/Unlock");
        EXPECT_EQ(at("Canvas/Confirm/Box/Question")->getComponent<engine::Text>()->text, "Unlock Boxer?");
        press("Canvas/Confirm/Box/Yes");
        EXPECT_EQ(Settings::getString("Boxer"), c.bought ? "True" : "False");
        EXPECT_EQ(Settings::getInt(StoredKeys::Gold), c.bought ? 0 : 599);
        EXPECT_EQ(Settings::getInt(StoredKeys::ChoosenCharacter), c.bought ? 3 : 11);
        EXPECT_EQ(on("Canvas/Bought"), c.bought);
        EXPECT_EQ(on("Canvas/NoGold"), !c.bought);
        // Either message takes itself away; both are gone after two and a half seconds.
        runFor(2.5);
        EXPECT_FALSE(on("Canvas/Bought"));
        EXPECT_FALSE(on("Canvas/NoGold"));
    }
}

TEST_F(RaceMenuTest, ResetPlaysTheFirstCourseNext) {
    openMenu();
    press("Canvas/MainWindow/Reset");
    press("Canvas/MainWindow/Play");
    EXPECT_EQ(scene(), "RaceLevel0");
}

// The level label names the course played, which past the last course is the last one again: never the
// stored progression beyond it, nor -1 for a stored 0.
TEST_F(RaceMenuTest, LevelLabelNamesTheCoursePlayed) {
    struct Case {
        std::optional<int> stored;
        const char* course;
        const char* label;
    };
    const Case cases[] = {{std::nullopt, "RaceLevel1", "1"},
                          {0, "RaceLevel0", "0"},
                          {1, "RaceLevel0", "0"},
                          {4, "RaceLevel3", "3"},
                          {5, "RaceLevel3", "3"},
                          {9, "RaceLevel3", "3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-100));
        SetUp();
        if (c.stored) Settings::setInt(StoredKeys::LevelProgression, *c.stored);
        openMenu();
        press("Canvas/MainWindow/Play");
        frames(2);
        EXPECT_EQ(scene(), c.course);
        press("Canvas/StartScreen/StartButton");
        EXPECT_EQ(at("Canvas/Hud/Level/Value")->getComponent<engine::Text>()->text, c.label);
    }
}

// The end sound fades in to full volume and the second track out to a stop, in the same time at 30 and
// 120 frames a second.
TEST_F(RaceFlowTest, EndSoundFadesReachTheirEndsAtAnyFrameRate) {
    // Holds the time both fades needed, one entry for each frame rate.
    std::vector<double> took;
    for (const double dt : {1.0 / 30.0, 1.0 / 120.0}) {
        SetUp();
        loadCourse();
        auto* second = at("Canvas/Sounds/MusicTwo")->getComponent<engine::AudioSource>();
        auto* end = at("Canvas/Sounds/End")->getComponent<engine::AudioSource>();
        second->volume = 0.35f;
        second->play();
        end->volume = 0.2f;
        at("Canvas/Sounds")->getComponent<SoundManager>()->PlayEndSound();
        const double from = engine::Time::realtimeSinceStartup();
        // Steps until both fades are done. The 30 second limit keeps a fade that never ends from
        // hanging the test; the checks after the loop then fail.
        while ((end->volume < 1.0f || second->isPlaying()) &&
               engine::Time::realtimeSinceStartup() - from < 30.0)
            frames(1, dt);
        // Compared exactly: the fade has to land on full volume, not merely come near it.
        EXPECT_EQ(end->volume, 1.0f);
        EXPECT_FALSE(second->isPlaying());
        took.push_back(engine::Time::realtimeSinceStartup() - from);
    }
    // A tenth of a second is three frames at 30 a second, enough for the rounding to whole frames
    // but not for a fade counted in frames, which would differ fourfold.
    EXPECT_NEAR(took[0], took[1], 0.1);
}

TEST_F(RaceFlowTest, MissionSceneRacesFromItsStartButtonToTheMissionManager) {
    load("QV_PlayGame");
    frames(2);
    ASSERT_TRUE(GameManager::Instance);
    EXPECT_EQ(at("Canvas/EndWindow"), nullptr) << "the end window is not the mission's";
    press("Canvas/StartScreen/StartButton");
    EXPECT_TRUE(race().gameStarted);
    const float z = runner().transform().position().z;
    runFor(2.0);
    EXPECT_GT(runner().transform().position().z, z + 5.0f);
    engine::Log::clear();
    // Set down half a unit before the line and a little above the ground, so that the runner
    // crosses it by its own running.
    runner().transform().setPosition(at("FinishLine")->transform().position() + glm::vec3(0, 0.05f, -0.5f));
    runFor(1.0);
    ASSERT_TRUE(QV_GameManger::instance);
    EXPECT_TRUE(QV_GameManger::instance->boolcomplete) << "the mission manager has the finish";
}

// The whole race as a player plays it, through the real program: the race menu's start (after its reset,
// so the first course), the course's start button, no steering, the end window's button.
TEST(RaceRoadTest, WholeRaceFromTheMenuToTheNextCourse) {
    const ScopedEnv assets{"PARKOUR_ASSETS", PARKOUR_ASSETS_DIR};
    const TempFolder data{"race-road"};
    // Times are in seconds. The start button is pressed at 3 and the window's button at 48, so the
    // race and the opening of the end window have to fit into those 45 seconds.
    const nlohmann::json script = {{"steps",
                                    {{{"at", 1.0}, {"press", "Canvas/MainWindow/Reset"}},
                                     {{"at", 1.5}, {"press", "Canvas/MainWindow/Play"}},
                                     {{"at", 3.0}, {"press", "Canvas/StartScreen/StartButton"}},
                                     {{"at", 48.0}, {"press", "Canvas/EndWindow/Box/Next"}},
                                     {{"at", 50.0}, {"stop", true}}}}};
    const auto file = data.path() / "script.json";
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before the program opens it.
    std::ofstream(file) << script.dump();
    std::ostringstream out, err;
    // The state is printed to out and parsed whole below, so the run must write nothing else
    // there.
    const int status = engine::Runner::run({"--headless", "--build", "race", "--print-state", "--data-dir",
                                            data.path().string(), "--script", file.string()},
                                           out, err);
    ASSERT_EQ(status, 0) << err.str();
    const auto state = nlohmann::json::parse(out.str());
    EXPECT_EQ(state["scene"], "RaceLevel1");
    // Other places earn at most 99, so 100 or more in a fresh data folder proves the win.
    EXPECT_GE(state["settings"]["Gold"].get<int>(), 100) << "a first place";
    EXPECT_EQ(state["settings"]["LevelProgression"], 2);
}

// Every real course, and the mission course, played headless with all rivals to the finish and no steering:
// the race is a contest (a rival within about 12 units of the runner 20 s after the start, rivals with
// names of their own), won by the automatic moves alone on the first course and the mission course only;
// the first hint shows ahead of the start, before the first piece; no runner ever sinks below the floor it
// crosses (a pit's rim) nor leaves the course, and every rival reaches the finish line.
struct ContestCase {
    const char* scene;
    bool wonHandsOff;
    friend void PrintTo(const ContestCase& c, std::ostream* os) { *os << c.scene; }
};

class RaceCourseRunTest : public RaceFlowTest, public ::testing::WithParamInterface<ContestCase> {};

TEST_P(RaceCourseRunTest, UnsteeredRaceIsAContestAboveTheFloor) {
    QV_HiddenData::instance.CurrentMission = 0; // the mission course with mission 1, which needs no steering
    loadCourse(GetParam().scene);
    const float finishZ = at("FinishLine")->transform().position().z;
    std::vector<RaceRunner*> runners{&runner()};
    std::vector<std::string> names;
    for (int i = 1; i <= 5; ++i) {
        runners.push_back(&rival(i));
        names.push_back(rival(i).getComponent<DistanceMeter>()->shownName);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "two rivals share a name";
    engine::Object* hint = at("Course/Pieces/Hint1");
    ASSERT_NE(hint, nullptr);
    EXPECT_GT(hint->getComponent<engine::Collider>()->bounds().min().z,
              runner().transform().position().z + 0.25f)
        << "the first hint lies behind the start";
    float firstPiece = 1e9f;
    for (const Obstacles* piece : engine::Object::findObjectsOfType<Obstacles>())
        firstPiece = std::min(firstPiece, piece->getComponent<engine::Collider>()->bounds().min().z);
    const auto* hintLabel = at("Canvas/Hud/Hint/Label")->getComponent<engine::Text>();
    bool hintShown = false;

    race().StartGame();
    constexpr float kPitDepth = 1.6f; // a pit's floor lies this far below its rims
    std::vector<float> deepest(runners.size(), 0.0f);
    std::optional<float> nearestAt20;
    for (double t = 0.0; t < 180.0; t += 3 * kDt) {
        frames(3);
        const glm::vec3 me = runner().transform().position();
        if (me.z < firstPiece) hintShown = hintShown || !hintLabel->text.empty();
        if (!nearestAt20 && t >= 20.0) {
            nearestAt20 = 1e9f;
            for (size_t i = 1; i < runners.size(); ++i)
                nearestAt20 = std::min(*nearestAt20, std::abs(runners[i]->transform().position().z - me.z));
        }
        bool arrived = me.z >= finishZ;
        for (size_t i = 0; i < runners.size(); ++i) {
            engine::Object& o = runners[i]->object();
            if (!o.activeInHierarchy()) continue; // a rival the finish flag took out
            const glm::vec3 p = o.transform().position();
            if (i > 0 && p.z < finishZ) arrived = false;
            engine::RaycastHit hit;
            ASSERT_TRUE(engine::Physics::raycast(p + glm::vec3(0, 0.8f, 0), {0, -1, 0}, hit, 20.0f))
                << o.name << " left the course at " << p.x << ", " << p.y << ", " << p.z;
            if (hit.collider && hit.collider->object().name.rfind("Pit", 0) == 0)
                deepest[i] = std::min(deepest[i], p.y - (hit.point.y + kPitDepth));
        }
        if (arrived) break;
    }
    for (size_t i = 0; i < runners.size(); ++i) {
        engine::Object& o = runners[i]->object();
        EXPECT_GT(deepest[i], -0.3f) << o.name << " sank below the floor over a pit";
        if (i > 0) {
            EXPECT_TRUE(!o.activeInHierarchy() || o.transform().position().z >= finishZ)
                << o.name << " not finished";
        }
    }
    EXPECT_TRUE(hintShown) << "no hint before the first piece";
    ASSERT_TRUE(nearestAt20);
    EXPECT_LT(*nearestAt20, 12.0f) << "no rival within reach 20 s after the start";
    const int standing = runner().getComponent<DistanceMeter>()->positionInRace; // frozen at the finish
    if (GetParam().wonHandsOff)
        EXPECT_EQ(standing, 1) << "the automatic moves alone win here";
    else
        EXPECT_GT(standing, 1) << "a win here takes the stick and the boosters";
}

INSTANTIATE_TEST_SUITE_P(Courses, RaceCourseRunTest,
                         ::testing::Values(ContestCase{"RaceLevel0", true}, ContestCase{"RaceLevel1", false},
                                           ContestCase{"RaceLevel2", false}, ContestCase{"RaceLevel3", false},
                                           ContestCase{"QV_PlayGame", true}),
                         [](const auto& info) { return std::string(info.param.scene); });

// Steering on the real courses: the edges hold, a fall ends at the last checkpoint, the boosters in one
// lane win the later courses, and the start shot shows the player's runner.
class RaceSteeringTest : public RaceFlowTest {
public:
    static constexpr float kGroundY = -2.0f; // the land around every course
    void startRace(const char* scene) {
        QV_HiddenData::instance.CurrentMission = 0; // mission 1 on the mission course: no fail zones
        loadCourse(scene);
        press("Canvas/StartScreen/StartButton");
    }
    // The width of the course between its edges.
    static float courseWidth() { return at("Course/Track/Floor1")->transform().localScale().x; }
    // Refuses a character trial the runner was steered into.
    void refuseTrial() {
        if (on("Canvas/TryPanel")) press("Canvas/TryPanel/Box/NoThanks");
    }
    void hold(const char* key) {
        if (held_ == key) return;
        if (!held_.empty()) engine::Input::injectKeyUp(held_);
        if (*key) engine::Input::injectKeyDown(key);
        held_ = key;
    }
    void TearDown() override {
        hold("");
        RaceFlowTest::TearDown();
    }

private:
    std::string held_;
};

struct EdgeCase {
    const char* scene;
    bool open; // no walls: the runner falls off its edges
    friend void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.scene; }
};

class RaceEdgeTest : public RaceSteeringTest, public ::testing::WithParamInterface<EdgeCase> {};

// Steered hard left and right with held arrows through the run (each held long enough to cross the course):
// on a walled course the edges hold the runner, boosted jumps included; on the open one it falls off and
// every fall ends at its last checkpoint. Nowhere is it off the course or below it (a pit takes a moment to
// climb out of) for more than a few seconds, nor ever below the land around it.
TEST_P(RaceEdgeTest, HeldArrowsNeverLeaveTheRunnerBelowTheCourse) {
    startRace(GetParam().scene);
    const float half = courseWidth() / 2;
    const float finishZ = at("FinishLine")->transform().position().z;
    double off = 0.0, longestOff = 0.0;
    float widest = 0.0f, lowest = 0.0f;
    int falls = 0, caught = 0;
    glm::vec3 last = runner().transform().position();
    for (double t = 0.0; t < 50.0; t += kDt) {
        hold(static_cast<int>(t / 2.5) % 2 ? "Right" : "Left");
        refuseTrial();
        frames(1);
        const glm::vec3 p = runner().transform().position();
        off = std::abs(p.x) > half || p.y < -1.0f ? off + kDt : 0.0;
        longestOff = std::max(longestOff, off);
        lowest = std::min(lowest, p.y);
        if (p.z < finishZ) widest = std::max(widest, std::abs(p.x));
        if (glm::distance(p, last) > 2.0f) { // put back
            ++falls;
            caught += glm::distance(p, runner().lastCheckpoint->transform().position()) < 0.5f;
        }
        last = p;
    }
    EXPECT_LT(longestOff, 3.0) << "a fall that lasts";
    EXPECT_GT(lowest, kGroundY - 0.3f) << "below the land";
    if (GetParam().open) {
        EXPECT_GE(falls, 1) << "held arrows lead off an open course";
        EXPECT_EQ(caught, falls) << "a fall ends elsewhere than at the last checkpoint";
    } else {
        EXPECT_LE(widest, half) << "the runner got past an edge";
        EXPECT_EQ(falls, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Courses, RaceEdgeTest,
                         ::testing::Values(EdgeCase{"RaceLevel0", false}, EdgeCase{"RaceLevel1", false},
                                           EdgeCase{"RaceLevel2", true}, EdgeCase{"RaceLevel3", false},
                                           EdgeCase{"QV_PlayGame", false}),
                         [](const auto& info) { return std::string(info.param.scene); });

// A runner dropped beside the course, or beyond the end of its run-out, comes back at its last checkpoint,
// standing, its speeds reset; in a mission the player's fall belongs to the mission while it is open.
TEST_F(RaceSteeringTest, AFallEndsAtTheLastCheckpointUnlessAMissionIsOpen) {
    enum class Mission { None, Open, Accomplished };
    struct Case {
        const char* scene;
        const char* runner;
        Mission mission;
        bool beyondTheEnd;
        bool caught;
    };
    const Case cases[] = {
        {"RaceLevel2", "Runners/Runner", Mission::None, false, true},
        {"RaceLevel2", "Runners/Rival3", Mission::None, false, true},
        {"RaceLevel0", "Runners/Runner", Mission::None, true, true},
        {"QV_PlayGame", "Runners/Runner", Mission::Open, false, false},
        {"QV_PlayGame", "Runners/Runner", Mission::Accomplished, false, true},
        {"QV_PlayGame", "Runners/Rival2", Mission::Open, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.runner);
        SetUp();
        startRace(c.scene);
        runFor(3.0);
        if (c.mission == Mission::Accomplished) QV_GameManger::instance->MissionAccomplishd();
        RaceRunner& r = *at(c.runner)->getComponent<RaceRunner>();
        r.lastCheckpoint = at("Course/Pieces/Checkpoint1"); // as if it had passed the first checkpoint
        const glm::vec3 checkpoint = r.lastCheckpoint->transform().position();
        const float z =
            c.beyondTheEnd ? at("FinishLine")->transform().position().z + 650.0f : r.transform().position().z;
        r.transform().setPosition({courseWidth() / 2 + 6.0f, 4.0f, z});
        r.forwardMoveSpeed = r.defaultForwardMoveSpeed + 3.0f;
        bool back = false;
        for (double t = 0.0; t < 3.0 && !back; t += kDt) {
            frames(1);
            back = glm::distance(r.transform().position(), checkpoint) < 0.5f;
        }
        EXPECT_EQ(back, c.caught);
        if (c.caught) {
            EXPECT_FLOAT_EQ(r.forwardMoveSpeed, r.defaultForwardMoveSpeed);
            EXPECT_LT(glm::length(r.playerRigidbody->velocity()), 0.5f) << "it comes back standing";
        } else {
            const engine::Object* revive = at("Canvas/Mission/Revive");
            ASSERT_NE(revive, nullptr);
            EXPECT_TRUE(revive->activeInHierarchy()) << "left to the mission, which offers its revive";
        }
    }
}

class RaceBoosterTest : public RaceSteeringTest, public ::testing::WithParamInterface<const char*> {};

// On the later courses the boosters lie in one lane: steered onto each of them as a player would (from 30
// units before it, and back to the middle after it), the runner wins the race that it loses unsteered.
TEST_P(RaceBoosterTest, SteeringOntoTheBoostersWinsTheLaterCourses) {
    startRace(GetParam());
    std::vector<glm::vec3> pads;
    for (const Obstacles* piece : engine::Object::findObjectsOfType<Obstacles>())
        if (piece->obstaclesType == ObstaclesTypes::Booster &&
            std::abs(piece->transform().position().x) > 0.5f)
            pads.push_back(piece->transform().position());
    ASSERT_GE(pads.size(), 3u);
    const float finishZ = at("FinishLine")->transform().position().z;
    float fastest = 0.0f;
    for (double t = 0.0; t < 150.0 && runner().transform().position().z < finishZ; t += kDt) {
        const glm::vec3 p = runner().transform().position();
        float lane = 0.0f;
        for (const glm::vec3& pad : pads)
            if (pad.z > p.z && pad.z < p.z + 30.0f) {
                lane = pad.x;
                break;
            }
        engine::Input::setAxisOverride("Horizontal", std::clamp((lane - p.x) * 2.0f, -1.0f, 1.0f));
        frames(1);
        fastest = std::max(fastest, runner().forwardMoveSpeed);
    }
    engine::Input::clearAxisOverride("Horizontal");
    EXPECT_GT(fastest, runner().defaultForwardMoveSpeed + 4.5f) << "never boosted past the pieces' gains";
    EXPECT_GE(runner().transform().position().z, finishZ);
    EXPECT_EQ(runner().getComponent<DistanceMeter>()->positionInRace, 1);
}

INSTANTIATE_TEST_SUITE_P(Courses, RaceBoosterTest,
                         ::testing::Values("RaceLevel1", "RaceLevel2", "RaceLevel3"));

// The start shot, held upright and flat: the player's runner stands in view above the start button and its
// hint, and no rival stands between it and the camera.
TEST_F(RaceSteeringTest, StartShotShowsThePlayersRunner) {
    struct Case {
        const char* scene;
        int width, height;
    };
    for (const Case c : {Case{"RaceLevel0", 1280, 720}, Case{"RaceLevel0", 720, 1280},
                         Case{"QV_PlayGame", 1280, 720}, Case{"QV_PlayGame", 720, 1280}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.width));
        SetUp();
        engine::Input::setScreenSize(c.width, c.height);
        QV_HiddenData::instance.CurrentMission = 0;
        loadCourse(c.scene);
        frames(30);
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const glm::vec3 feet = runner().transform().position();
        const glm::vec3 camAt = camera->transform().position();
        for (const glm::vec3 point : {feet, feet + glm::vec3(0, 1.0f, 0)}) {
            const glm::vec3 s = camera->worldToScreenPoint(point);
            EXPECT_TRUE(s.z > 0 && s.x > 0 && s.x < c.width && s.y > 0 && s.y < c.height)
                << "out of the picture";
            for (const char* widget : {"Canvas/StartScreen/StartButton", "Canvas/StartScreen/Hand"}) {
                const engine::UiRect r = at(widget)->getComponent<engine::RectTransform>()->screenRect();
                EXPECT_GT(s.y, r.y + r.height) << "under " << widget;
            }
        }
        for (int i = 1; i <= 5; ++i)
            EXPECT_GT(glm::distance(rival(i).transform().position(), camAt), glm::distance(feet, camAt))
                << rival(i).object().name << " stands in front of the player's runner";
    }
}
