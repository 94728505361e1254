// The runner levels "Zerido Vororid Scene": six levels played with swipes, each finish handing the
// level to the mission manager's accomplish operation by name.
#include "GameScenesFixture.h"

#include "Brask/RunnerFinish.h"
#include "SwipeController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ops.h"
#include "engine/input/Input.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/motor/MotorEvent.h"

using namespace engine;

// Stands in for the mission manager: counts the accomplish calls it gets by name.
class AccomplishCounter : public Behaviour {
public:
    int calls = 0;
    void ops(Ops& o) override { o("MissionAccomplishd", &AccomplishCounter::MissionAccomplishd); }
    void MissionAccomplishd() { ++calls; }
};
ENGINE_COMPONENT(AccomplishCounter);

namespace {
constexpr int kLevels = 6;

class RunnerLevelsTest : public GameScenesFixture {
protected:
    void openLevels() {
        load("Zerido Vororid Scene");
        frames(2);
    }
    // What the mission manager does for a level: the chosen character shown, the level's mission object
    // shown and the others destroyed.
    void playLevel(int number, int character = 0) {
        Object* players = at("Players");
        for (size_t i = 0; i < players->childCount(); ++i)
            players->child(i)->setActive(static_cast<int>(i) == character);
        for (int n = 1; n <= kLevels; ++n) {
            Object* level = at("Missions/Level" + std::to_string(n));
            if (n == number)
                level->setActive(true);
            else
                Object::destroy(level);
        }
        frames(2);
    }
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

// Each of the six levels is one mission object with a finish that hands the level to the scene's
// manager object by the manager's type and operation names; every character swipes through its own
// jump and slide events.
TEST_F(RunnerLevelsTest, SixLevelsEachWithAFinishBoundToTheMissionManager) {
    openLevels();
    for (int n = 1; n <= kLevels; ++n) {
        SCOPED_TRACE(n);
        Object* finish = at("Missions/Level" + std::to_string(n) + "/Finish/Line");
        ASSERT_NE(finish, nullptr);
        auto* f = finish->getComponent<RunnerFinish>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Manager.get(), at("GameManager"));
        EXPECT_EQ(f->ManagerType, "QV_GameManger");
        EXPECT_EQ(f->Operation, "MissionAccomplishd");
    }
    Object* players = at("Players");
    ASSERT_EQ(players->childCount(), 9u);
    for (size_t i = 0; i < players->childCount(); ++i) {
        Object* p = players->child(i);
        EXPECT_EQ(p->tag, "Animal");
        auto* s = p->getComponent<SwipeController>();
        ASSERT_NE(s, nullptr) << p->name;
        ASSERT_TRUE(s->JUMp && s->Slide) << p->name;
        EXPECT_EQ(&s->JUMp->object(), p->findChild("Events/Jump"));
        EXPECT_TRUE(p->getComponent<CharacterMotor>()->AlwaysForward);
    }
}

// Every level can be run through with a swipe up before each hurdle and a swipe down before each low
// bar; its finish then raises the banner and hands the level over once, by name.
TEST_F(RunnerLevelsTest, EveryLevelIsFinishedWithSwipesAndHandedOverOnce) {
    for (int n = 1; n <= kLevels; ++n) {
        SCOPED_TRACE(n);
        openLevels();
        const int character = n % 9;
        playLevel(n, character);
        auto* counter = at("GameManager")->addComponent<AccomplishCounter>();
        auto* finish =
            at("Missions/Level" + std::to_string(n) + "/Finish/Line")->getComponent<RunnerFinish>();
        finish->ManagerType = "AccomplishCounter";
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
        EXPECT_EQ(counter->calls, 1);
        finish->Finish();
        EXPECT_EQ(counter->calls, 1) << "once";
    }
}

// On a desktop the arrow keys stand in for the swipes: up jumps, down slides.
TEST_F(RunnerLevelsTest, ArrowKeysJumpAndSlide) {
    openLevels();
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

// Without the mission manager in the scene the finish says so and still shows the banner.
TEST_F(RunnerLevelsTest, AFinishWithoutItsManagerWarnsAndShowsTheBanner) {
    openLevels();
    playLevel(1);
    if (at("GameManager")->getComponent("QV_GameManger"))
        GTEST_SKIP() << "the mission manager is in the scene";
    auto* finish = at("Missions/Level1/Finish/Line")->getComponent<RunnerFinish>();
    EXPECT_FALSE(finish->Finish());
    EXPECT_TRUE(Log::contains("no QV_GameManger on \"GameManager\"; the level's finish is not handed on"));
    EXPECT_TRUE(on("Canvas/FinishBanner"));
}
