// The runner levels "Zerido Vororid Scene": six levels played with swipes under the mission manager's
// runner-levels branch, each finish handing the level to the manager's accomplish operation by name.
#include "GameScenesFixture.h"

#include "Brask/RunnerCheckpoint.h"
#include "Brask/RunnerFinish.h"
#include "QV_AllData/QV_GameManger.h"
#include "QV_AllData/StoredKeys.h"
#include "SwipeController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/motor/MotorEvent.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

#include <algorithm>

using namespace engine;

namespace {
constexpr int kLevels = 6;
constexpr int kCharacters = 9;

class RunnerLevelsTest : public GameScenesFixture {
protected:
    // What the mode and level selection does before it loads the scene: "Mode" 3, the level and the
    // chosen character; the scene's mission manager then shows that character and that level.
    void playLevel(int number, int character = 0) {
        Settings::setInt(StoredKeys::Mode, 3);
        QV_HiddenData::instance.CurrentMission = number - 1;
        QV_HiddenData::instance.setFinalPlayer(character);
        load("Zerido Vororid Scene");
        frames(2);
        ASSERT_TRUE(QV_GameManger::instance);
    }
    static QV_GameManger& manager() { return *QV_GameManger::instance; }
    static CharacterMotor* runner(int character = 0) {
        return at("Players")->child(static_cast<size_t>(character))->getComponent<CharacterMotor>();
    }
    // A vertical swipe of one finger in the middle of the screen, up or down.
    void swipe(bool up) {
        const glm::vec2 from(640, up ? 200 : 500), to(640, up ? 500 : 200); // origin at the bottom left
        Input::beginTouch(1, from);
        frames(2);
        Input::moveTouch(1, to);
        frames(2);
        Input::endTouch(1);
        frames(1);
    }
};
} // namespace

// Each of the six levels, chosen from the grid, starts under the manager: only the chosen character is
// shown, and it is the runner the revive puts back; only the chosen level is left, its finish bound to
// the manager by type and operation name; every character swipes through its own jump and slide events.
TEST_F(RunnerLevelsTest, EachLevelStartsWithTheChosenCharacterOnly) {
    for (int n = 1; n <= kLevels; ++n) {
        SCOPED_TRACE(n);
        const int character = (n * 2) % kCharacters;
        playLevel(n, character);
        for (int k = 1; k <= kLevels; ++k)
            EXPECT_EQ(at("Missions/Level" + std::to_string(k)) != nullptr, k == n) << "level " << k;
        EXPECT_TRUE(on("Missions/Level" + std::to_string(n)));
        auto* f = at("Missions/Level" + std::to_string(n) + "/Finish/Line")->getComponent<RunnerFinish>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Manager.get(), at("GameManager"));
        EXPECT_EQ(f->ManagerType, "QV_GameManger");
        EXPECT_EQ(f->Operation, "MissionAccomplishd");

        Object* players = at("Players");
        ASSERT_EQ(players->childCount(), static_cast<size_t>(kCharacters));
        ASSERT_EQ(manager().players.size(), static_cast<size_t>(kCharacters));
        for (size_t i = 0; i < players->childCount(); ++i) {
            Object* p = players->child(i);
            EXPECT_EQ(manager().players[i].get(), p) << "in roster order";
            EXPECT_EQ(p->activeSelf(), static_cast<int>(i) == character) << p->name;
            EXPECT_EQ(p->tag, "Animal");
            auto* s = p->getComponent<SwipeController>();
            ASSERT_NE(s, nullptr) << p->name;
            ASSERT_TRUE(s->JUMp && s->Slide) << p->name;
            EXPECT_EQ(&s->JUMp->object(), p->findChild("Events/Jump"));
            EXPECT_TRUE(p->getComponent<CharacterMotor>()->AlwaysForward);
        }
        EXPECT_EQ(manager().player.get(),
                  players->child(static_cast<size_t>(character))->getComponent<RunnerCheckpoint>());
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    }
}

// Every level can be run through with a swipe up before each hurdle and a swipe down before each low
// bar; its finish raises the banner and hands the level to the manager once: the level's reward paid,
// the next runner level opened, and the accomplish panel a second later.
TEST_F(RunnerLevelsTest, EveryLevelIsFinishedWithSwipesAndRewardedOnce) {
    for (int n = 1; n <= kLevels; ++n) {
        SCOPED_TRACE(n);
        QV_HiddenData& profile = QV_HiddenData::instance;
        profile.setMissionRunner(n); // the level played is the highest open one
        const int coins = profile.Coins(), gems = profile.Gems();
        const int character = n % kCharacters;
        playLevel(n, character);
        auto* finish =
            at("Missions/Level" + std::to_string(n) + "/Finish/Line")->getComponent<RunnerFinish>();
        // The obstacles in order, and the distance before each at which the swipe comes.
        std::vector<std::pair<float, bool>> ahead; // (z, jump)
        Object* obstacles = at("Missions/Level" + std::to_string(n) + "/Obstacles");
        for (size_t i = 0; i < obstacles->childCount(); ++i) {
            Object* o = obstacles->child(i);
            ahead.emplace_back(o->transform().position().z, o->name.rfind("Hurdle", 0) == 0);
        }
        CharacterMotor* m = runner(character);
        size_t next = 0;
        for (int i = 0; i < 60 * 40 && !finish->finished(); ++i) {
            frames(1);
            const float z = m->position().z;
            if (next < ahead.size() && z > ahead[next].first - (ahead[next].second ? 3.2f : 2.5f)) {
                swipe(ahead[next].second);
                ++next;
            }
            ASSERT_GT(m->position().y, -1.0f) << "off the track";
        }
        EXPECT_TRUE(finish->finished());
        EXPECT_EQ(next, ahead.size());
        EXPECT_TRUE(on("Canvas/FinishBanner"));
        EXPECT_TRUE(manager().missionOver());
        EXPECT_EQ(profile.Coins() - coins, 50 + 25 * (n - 1));
        EXPECT_EQ(profile.Gems() - gems, 1 + (n - 1) / 2);
        EXPECT_EQ(profile.MissionRunner(), std::min(n + 1, kLevels));
        EXPECT_EQ(Settings::getInt(StoredKeys::Mode), 3);
        EXPECT_FALSE(finish->Finish()) << "once";
        manager().MissionAccomplishd();
        EXPECT_EQ(profile.Coins() - coins, 50 + 25 * (n - 1)) << "paid once";
        EXPECT_TRUE(on("Canvas/MissionAccomplishText"));
        runFor(1.1);
        EXPECT_TRUE(on("Canvas/MissionAccomplish"));
        EXPECT_EQ(at("Canvas/MissionAccomplish/Box/Coins")->getComponent<Text>()->text,
                  std::to_string(50 + 25 * (n - 1)));
    }
}

// A revive puts the chosen character back where the level started it before any checkpoint, at its
// checkpoint once it has one, stopped and running on; declining the revive fails the level.
TEST_F(RunnerLevelsTest, ARevivePutsTheChosenCharacterBackAtItsCheckpoint) {
    playLevel(2, 3);
    CharacterMotor* m = runner(3);
    const glm::vec3 start = m->position();
    const auto offerAndRevive = [&] {
        runFor(1.0);
        ASSERT_GT(m->position().z, start.z + 3.0f) << "running";
        at("Canvas/RevivePanel")->setActive(true); // as a fail zone offers it
        Time::setTimeScale(0.0f);
        manager().Revive(); // no ads service here: revived at once
        frames(2);
        EXPECT_FALSE(on("Canvas/RevivePanel"));
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    };
    offerAndRevive();
    EXPECT_NEAR(m->position().z, start.z, 0.3f) << "before any checkpoint: the level's start";

    Object* checkpoint = Object::create("Checkpoint");
    checkpoint->transform().setPosition({0.0f, 0.0f, 12.0f});
    runner(3)->getComponent<RunnerCheckpoint>()->lastCheckpoint = checkpoint;
    offerAndRevive();
    EXPECT_NEAR(m->position().z, 12.0f, 0.3f);
    runFor(1.0);
    EXPECT_GT(m->position().z, 14.0f) << "runs on from the checkpoint";
    EXPECT_FALSE(manager().missionOver());

    at("Canvas/RevivePanel")->setActive(true);
    Time::setTimeScale(0.0f);
    press("Canvas/RevivePanel/Box/No");
    EXPECT_FALSE(on("Canvas/RevivePanel"));
    EXPECT_TRUE(manager().missionOver());
    runFor(1.1);
    EXPECT_TRUE(on("Canvas/MissionLose"));
}

// Running into an obstacle without its swipe ends the run, as in runner games: the revive is offered
// at once with the game held; revived, the character runs on from the checkpoint before the obstacle;
// refused, the lose text and a second later the lose panel, the character stopped. All the while the
// follow camera keeps its pitch and the runner in the picture (it never turns over the runner).
TEST_F(RunnerLevelsTest, RunningIntoAnObstacleOffersTheReviveThenFails) {
    struct Case {
        int level;
        const char* obstacle; // the level's first
    };
    for (const Case c : {Case{1, "Hurdle0"}, Case{3, "LowBar0"}}) {
        SCOPED_TRACE(c.obstacle);
        playLevel(c.level, 2);
        CharacterMotor* m = runner(2);
        const float z = at("Missions/Level" + std::to_string(c.level) + "/Obstacles/" + c.obstacle)
                            ->transform()
                            .position()
                            .z;
        const auto cameraKeepsTheRunner = [&] {
            const Transform& cam = Camera::main()->transform();
            const glm::vec3 p = Camera::main()->worldToViewportPoint(m->position() + glm::vec3(0, 1, 0));
            return std::abs(cam.eulerAngles().x - 18.0f) < 1.0f && p.z > 0 && p.x > 0.1f && p.x < 0.9f &&
                   p.y > 0.1f && p.y < 0.9f;
        };
        const auto runIntoIt = [&] {
            for (int i = 0; i < 60 * 10 && !on("Canvas/RevivePanel"); ++i) {
                frames(1);
                ASSERT_TRUE(cameraKeepsTheRunner()) << "frame " << i;
            }
            ASSERT_TRUE(on("Canvas/RevivePanel"));
            EXPECT_EQ(Time::timeScale(), 0.0f);
            EXPECT_NEAR(m->position().z, z - 0.5f, 0.6f) << "stopped at it";
        };
        runIntoIt();
        press("Canvas/RevivePanel/Box/Watch ad"); // no ads service here: revived at once
        EXPECT_FALSE(on("Canvas/RevivePanel"));
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_NEAR(m->position().z, z - 8.0f, 0.3f) << "at the checkpoint before it";
        runIntoIt();
        press("Canvas/RevivePanel/Box/No");
        EXPECT_TRUE(manager().missionOver());
        EXPECT_TRUE(on("Canvas/MissionLoseText"));
        runFor(1.1);
        EXPECT_TRUE(on("Canvas/MissionLose"));
        EXPECT_FALSE(m->AlwaysForward) << "the run is over";
        for (int i = 0; i < 60 * 25; ++i) {
            frames(1);
            ASSERT_TRUE(cameraKeepsTheRunner()) << "frame " << i;
        }
        EXPECT_LT(m->position().z, z);
    }
}

// On a desktop the arrow keys stand in for the swipes: up jumps, down slides.
TEST_F(RunnerLevelsTest, ArrowKeysJumpAndSlide) {
    playLevel(1, 4);
    CharacterMotor* m = runner(4);
    runFor(0.5);
    const struct {
        KeyCode key;
        const char* state;
    } keys[] = {{KeyCode::UpArrow, "Jump"}, {KeyCode::DownArrow, "Slide"}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.state);
        Input::injectKeyDown(k.key);
        frames(1);
        Input::injectKeyUp(k.key);
        frames(3);
        EXPECT_EQ(m->activeStateID().name(), k.state);
        runFor(1.5);
    }
}

// Without the mission manager the finish says so and still shows the banner.
TEST_F(RunnerLevelsTest, AFinishWithoutItsManagerWarnsAndShowsTheBanner) {
    playLevel(1);
    Object::destroy(at("GameManager")->getComponent("QV_GameManger"));
    frames(1);
    auto* finish = at("Missions/Level1/Finish/Line")->getComponent<RunnerFinish>();
    EXPECT_FALSE(finish->Finish());
    EXPECT_TRUE(Log::contains("no QV_GameManger on \"GameManager\"; the level's finish is not handed on"));
    EXPECT_TRUE(on("Canvas/FinishBanner"));
}
