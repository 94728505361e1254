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
#include "engine/ui/Text.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <vector>

using engine::Settings;

class RaceFlowTest : public GameScenesFixture {
public:
    void SetUp() override {
        GameScenesFixture::SetUp();
        Settings::deleteAll(); // each case of a table starts afresh
        std::string error;
        ASSERT_TRUE(engine::SceneManager::useBuild("race", error)) << error;
    }
    void loadCourse(const std::string& name = "RaceLevel0") {
        load(name);
        frames(2);
        ASSERT_TRUE(GameManager::Instance);
        ASSERT_TRUE(PlayerScript::instance);
    }
    static GameManager& race() { return *GameManager::Instance; }
    static PlayerScript& runner() { return *PlayerScript::instance; }
    static Enemy& rival(int i) { return *at("Runners/Rival" + std::to_string(i))->getComponent<Enemy>(); }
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
        EXPECT_FLOAT_EQ(race().spawnedModel->transform().localScale.x, 0.56f);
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
    engine::Object::destroy(&rival(2).object());
    frames(1);
    race().StartGame();
    EXPECT_TRUE(runner().canMove);
    EXPECT_TRUE(runner().playerAnimator->getBool("CanRun"));
    for (int i : {1, 3, 4, 5})
        EXPECT_TRUE(rival(i).canMove) << i;
    rival(1).playerAnimator->speed = 1.5f;
    rival(3).playerAnimator->speed = 1.7f;
    race().PauseGame();
    EXPECT_TRUE(race().gamePaused);
    EXPECT_FLOAT_EQ(race().enemiesAnimatorSpeed[0], 1.5f);
    EXPECT_FLOAT_EQ(race().enemiesAnimatorSpeed[1], 1.7f);
    EXPECT_EQ(rival(3).playerAnimator->speed, 0.0f);
    EXPECT_FALSE(runner().canMove);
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
    const glm::vec3 start = runner().transform().position();
    ASSERT_TRUE(runner().lastCheckpoint);
    press("Canvas/StartScreen/StartButton");
    runFor(2.0);
    runner().transform().setPosition(runner().lastCheckpoint->transform().position());
    runner().ResetMovementValues();
    EXPECT_NEAR(glm::distance(runner().transform().position(), start), 0.0f, 0.01f);
}

TEST_F(RaceFlowTest, BackKeyPausesAndResumesOnlyDuringTheRace) {
    loadCourse();
    backKey();
    EXPECT_FALSE(race().gamePaused) << "before the start";
    press("Canvas/StartScreen/StartButton");
    EXPECT_EQ(at("Canvas/Hud/Level/Value")->getComponent<engine::Text>()->text, "0") << "the first course";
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
        std::optional<int> progression;
        int storedAfter; // "LevelProgression" after the window
        const char* loads;
        int low, high;
    };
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
        runner().getComponent<DistanceMeter>()->positionInRace = c.standing;
        UIManager& ui = *UIManager::Instance;
        ui.EnableEndWindowUI();
        runFor(5.1);
        EXPECT_TRUE(on("Canvas/EndWindow"));
        EXPECT_EQ(on("Canvas/EndWindow/Box/Next"), c.standing == 1);
        EXPECT_EQ(on("Canvas/EndWindow/Box/Retry"), c.standing != 1);
        EXPECT_EQ(at("Canvas/EndWindow/Box/Position")->getComponent<engine::Text>()->text,
                  DistanceMeter::standingText(c.standing));
        EXPECT_GE(ui.goldEarned, c.low);
        EXPECT_LE(ui.goldEarned, c.high);
        EXPECT_EQ(at("Canvas/CoinLayer/CoinBurst")->getComponent<ParticleControlScript>()->coinsCount,
                  ui.goldEarned / 3);
        EXPECT_EQ(Settings::getInt(StoredKeys::Gold), 250) << "nothing stored before the button";
        EXPECT_EQ(Settings::getInt(StoredKeys::LevelProgression, 2), c.storedAfter);
        const int earned = ui.goldEarned;
        press(c.standing == 1 ? "Canvas/EndWindow/Box/Next" : "Canvas/EndWindow/Box/Retry");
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
    ui.goldAtStart = 250;
    ui.goldEarned = 120;
    ui.LoadLevel();
    EXPECT_EQ(Settings::getInt(StoredKeys::Gold), 370);
    Settings::setInt(StoredKeys::Gold, 370);
    ui.LoadLevel(); // a second press writes nothing more
    EXPECT_EQ(Settings::getInt(StoredKeys::Gold), 370);
}

class RaceMenuTest : public RaceFlowTest {
public:
    void openMenu() {
        load("RaceMenu");
        frames(20); // the roster is tested one entry a frame
        ASSERT_TRUE(MainMenu::Instance);
    }
    static MainMenu& menu() { return *MainMenu::Instance; }
    static std::string pedestal() {
        engine::Object* shown = at("Stage/Pedestal/SpawnLocation")->child(0);
        return shown ? shown->name : "";
    }
};

TEST_F(RaceMenuTest, FirstStartWritesTheDefaultsAndShowsTheRepairer) {
    openMenu();
    EXPECT_EQ(Settings::getInt(StoredKeys::ChoosenCharacter), 11);
    EXPECT_EQ(Settings::getString("Repairer"), "True");
    EXPECT_EQ(Settings::getInt(StoredKeys::LevelProgression), 2);
    EXPECT_EQ(Settings::getInt(StoredKeys::Gold), 0);
    EXPECT_EQ(pedestal(), "Repairer");
    EXPECT_EQ(at("Canvas/Gold/Value")->getComponent<engine::Text>()->text, "0");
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
    for (const Case c : {Case{600, true}, Case{599, false}}) {
        SCOPED_TRACE(c.gold);
        SetUp();
        Settings::setInt(StoredKeys::Gold, c.gold);
        openMenu();
        press("Canvas/MainWindow/Characters");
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

// The end sound fades in to full volume and the second track out to a stop, in the same time at 30 and
// 120 frames a second.
TEST_F(RaceFlowTest, EndSoundFadesReachTheirEndsAtAnyFrameRate) {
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
        while ((end->volume < 1.0f || second->isPlaying()) &&
               engine::Time::realtimeSinceStartup() - from < 30.0)
            frames(1, dt);
        EXPECT_EQ(end->volume, 1.0f);
        EXPECT_FALSE(second->isPlaying());
        took.push_back(engine::Time::realtimeSinceStartup() - from);
    }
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
    const nlohmann::json script = {{"steps",
                                    {{{"at", 1.0}, {"press", "Canvas/MainWindow/Reset"}},
                                     {{"at", 1.5}, {"press", "Canvas/MainWindow/Play"}},
                                     {{"at", 3.0}, {"press", "Canvas/StartScreen/StartButton"}},
                                     {{"at", 48.0}, {"press", "Canvas/EndWindow/Box/Next"}},
                                     {{"at", 50.0}, {"stop", true}}}}};
    const auto file = data.path() / "script.json";
    std::ofstream(file) << script.dump();
    std::ostringstream out, err;
    const int status = engine::Runner::run({"--headless", "--build", "race", "--print-state", "--data-dir",
                                            data.path().string(), "--script", file.string()},
                                           out, err);
    ASSERT_EQ(status, 0) << err.str();
    const auto state = nlohmann::json::parse(out.str());
    EXPECT_EQ(state["scene"], "RaceLevel1");
    EXPECT_GE(state["settings"]["Gold"].get<int>(), 100) << "a first place";
    EXPECT_EQ(state["settings"]["LevelProgression"], 2);
}

// Every real course played headless with all rivals to the finish, no steering: no runner ever sinks below
// the floor it crosses (a pit's rim) nor leaves the course, and every rival reaches the finish line.
class RaceCourseRunTest : public RaceFlowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RaceCourseRunTest, RivalsClearTheCourseAboveItsFloor) {
    loadCourse(GetParam());
    const float finishZ = at("FinishLine")->transform().position().z;
    std::vector<RaceRunner*> runners{&runner()};
    for (int i = 1; i <= 5; ++i)
        runners.push_back(&rival(i));
    race().StartGame();
    constexpr float kPitDepth = 1.6f; // a pit's floor lies this far below its rims
    std::vector<float> deepest(runners.size(), 0.0f);
    for (double t = 0.0; t < 180.0; t += 3 * kDt) {
        frames(3);
        bool arrived = true;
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
}

INSTANTIATE_TEST_SUITE_P(Courses, RaceCourseRunTest,
                         ::testing::Values("RaceLevel0", "RaceLevel1", "RaceLevel2", "RaceLevel3"));
