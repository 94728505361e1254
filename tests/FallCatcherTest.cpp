// No fall lasts more than a moment anywhere in the play scenes: off the open world the character is
// back at the last respawn point it reached, off the prototypes' courses at the course start, and off
// a runner level's track the revive is offered as at an obstacle.
#include "GameScenesFixture.h"

#include "FallCatcher.h"
#include "QV_AllData/StoredKeys.h"
#include "Respawn_Player.h"

#include "engine/core/Settings.h"
#include "engine/motor/CharacterMotor.h"

using namespace engine;

namespace {

class FallCatcherTest : public GameScenesFixture {
protected:
    static void drop(Object* who, glm::vec3 at) {
        if (auto* m = who->getComponent<CharacterMotor>()) {
            m->teleport(at);
            m->setVelocity(glm::vec3(0.0f));
        }
        who->transform().setPosition(at);
    }
};

TEST_F(FallCatcherTest, ACharacterOffTheCourseIsBackOnItWithinAFewSeconds) {
    struct Case {
        const char* scene;
        int mode;              // the stored "Mode" the scene is played in
        const char* character; // the character dropped
        glm::vec3 drop;        // off the course, over nothing
        const char* backAt;    // where it comes back; null: the last respawn point it reached; "": the
                               // revive is offered instead
    };
    const Case cases[] = {
        {"Tovin_Parkour", 2, "Players/Amazon", {160, 2, 0}, nullptr},
        {"Tovin_Parkour", 2, "Players/Amazon", {0, 2, -150}, nullptr},
        {"SensingParkour", 0, "Runner", {-30, 2, 36}, "CourseStart"},
        {"IKParkour", 0, "Player", {20, 2, 32}, "CourseStart"},
        {"Zerido Vororid Scene", 3, "Players/Amazon", {12, 1, 10}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " from " + std::to_string(c.drop.x) + ", " +
                     std::to_string(c.drop.z));
        Settings::setInt(StoredKeys::Mode, c.mode);
        QV_HiddenData::instance.setFinalPlayer(0);
        load(c.scene);
        runFor(1.0);
        Object* who = at(c.character);
        ASSERT_NE(who, nullptr);
        ASSERT_TRUE(who->activeInHierarchy());
        glm::vec3 target(0.0f);
        if (!c.backAt) {
            ASSERT_TRUE(Respawn_Player::lastReached);
            target = Respawn_Player::lastReached->transform().position();
        } else if (*c.backAt) {
            target = at(c.backAt)->transform().position();
        }
        const bool revive = c.backAt && !*c.backAt;
        drop(who, c.drop);
        double fell = 0.0;
        const auto caught = [&] {
            return revive ? on("Canvas/RevivePanel")
                          : glm::distance(who->transform().position(), target) < 1.0f;
        };
        while (!caught() && fell < 5.0) {
            frames(1);
            fell += kDt;
        }
        EXPECT_TRUE(caught());
        EXPECT_LT(fell, 2.5) << "seconds of falling";
        if (revive) {
            EXPECT_EQ(Time::timeScale(), 0.0f) << "the game held behind the revive offer";
            continue;
        }
        runFor(1.0);
        EXPECT_GT(who->transform().position().y, target.y - 0.5f) << "on its feet there, not falling again";
    }
}

} // namespace
