#include "GameScenesFixture.h"

#include "QV_AllData/QV_GameManger.h"
#include "QV_AllData/SequentialObjectActivator.h"
#include "QV_AllData/StoredKeys.h"
#include "Scripts/PlayerScript.h"

#include "engine/camera/EarthquakeEffect.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

using namespace engine;

namespace {

// The missions in the real mission scene, chosen from the real level grid.
class MissionSceneTest : public GameScenesFixture {
protected:
    // From the level grid: mode 1, the level's button, and the mission scene 5 s later.
    void chooseLevel(int level) {
        load("QV_MissionSelectionData");
        frames(2);
        press("Canvas/ModeSelection/Mode1");
        press("Canvas/LevelSelection/Levels/" + std::to_string(level));
        for (int i = 0; i < 60 * 12 && scene() != "QV_PlayGame"; ++i)
            frames(1);
        frames(3);
    }
    static std::string text(const std::string& path) {
        Object* o = at(path);
        return o && o->getComponent<Text>() ? o->getComponent<Text>()->text : "<no text>";
    }
};

TEST_F(MissionSceneTest, EverySixMissionsLoadsAndStartsFromTheLevelGrid) {
    // Opens all six levels, so that each button in the grid can be pressed.
    Settings::setInt(StoredKeys::Level, 6);
    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE(std::string("level ").append(std::to_string(level)));
        Log::clear();
        chooseLevel(level);
        ASSERT_EQ(scene(), "QV_PlayGame");
        ASSERT_TRUE(QV_GameManger::instance);
        EXPECT_EQ(QV_HiddenData::instance.CurrentMission, level - 1);
        for (int m = 1; m <= 6; ++m) {
            EXPECT_EQ(at("Missions/M" + std::to_string(m)) != nullptr, m == level) << "mission " << m;
        }
        EXPECT_EQ(text("Canvas/Mission/Level/Label"), std::string("LEVEL ").append(std::to_string(level)));
        press("Canvas/StartScreen/StartButton");
        EXPECT_TRUE(on("Canvas/Mission/Objective"));
        const Mission_Data& mission = QV_GameManger::instance->Missions[level - 1];
        EXPECT_EQ(text("Canvas/Mission/Objective/Text"), mission.Objectives);
        runFor(3.0);
        ASSERT_TRUE(PlayerScript::instance);
        EXPECT_GT(PlayerScript::instance->transform().position().z, 8.0f) << "the runner is on its way";
        if (mission.isTimeBased) {
            // Three seconds have been played, so a limit of 90 would stand at 87.
            EXPECT_FLOAT_EQ(QV_GameManger::instance->MissionTime,
                            static_cast<float>(mission.timeLimit() - 3));
        }
        // The log was cleared before the level was chosen, so this also covers errors from the
        // menu and the loading.
        for (const LogEntry& e : Log::entries()) {
            EXPECT_NE(e.level, LogLevel::Error) << e.text;
        }
    }
}

// Mission 5 opens with an earthquake: the picture trembles until the mission's script stills it, 2 s
// in; no other mission shakes it.
TEST_F(MissionSceneTest, TheFifthMissionShakesThePictureUntilItsScriptStillsIt) {
    for (const int level : {5, 1}) {
        SCOPED_TRACE(std::string("level ").append(std::to_string(level)));
        QV_HiddenData::instance.CurrentMission = level - 1;
        load("QV_PlayGame");
        float most = 0.0f;
        for (int i = 0; i < 100; ++i) { // the first 1.67 s
            frames(1);
            ASSERT_TRUE(Camera::main());
            most = std::max(most, glm::length(Camera::main()->currentShake()));
        }
        if (level == 5) {
            EXPECT_GT(most, 0.03f) << "the picture trembles";
            // The effect is the camera's own, not one that happens to fall back on it.
            for (const EarthquakeEffect* quake : Object::findObjectsOfType<EarthquakeEffect>())
                EXPECT_EQ(quake->object().getComponentInParent<Camera>(), Camera::main());
        } else
            EXPECT_EQ(most, 0.0f);
        runFor(0.5);
        press("Canvas/StartScreen/StartButton");
        for (int i = 0; i < 60; ++i) {
            frames(1);
            ASSERT_EQ(glm::length(Camera::main()->currentShake()), 0.0f) << "still, frame " << i;
        }
    }
}

} // namespace
