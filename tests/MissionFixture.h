#pragma once
#include "AdsServiceFixture.h"

#include "QV_AllData/CheckpointRunner.h"
#include "QV_AllData/QV_GameManger.h"
#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/SequentialObjectActivator.h"
#include "QV_AllData/StoredKeys.h"

#include "engine/core/Object.h"
#include "engine/core/Settings.h"
#include "engine/ui/Text.h"

#include <string>

// A runner for the mission flows: it says where its last checkpoint is and counts its resets.
class MissionRunnerStub : public engine::Behaviour, public CheckpointRunner {
public:
    engine::Ref<engine::Object> checkpoint;
    int resets = 0;
    engine::Ref<engine::Object> reviveCheckpoint() const override { return checkpoint; }
    void ResetMovementValues() override { ++resets; }
};

// A mission scene over the game's real ads service, in the missions mode, with the hint cyclers free.
class MissionFixture : public AdsServiceFixture {
protected:
    void SetUp() override {
        AdsServiceFixture::SetUp();
        engine::Settings::setInt(StoredKeys::Mode, 1);
    }
    // Loads a mission scene of the test fixtures with mission `index` chosen, as the level grid would.
    QV_GameManger& play(const std::string& scene, int index) {
        QV_HiddenData::instance.CurrentMission = index;
        load(scene);
        EXPECT_TRUE(QV_GameManger::instance);
        return *QV_GameManger::instance;
    }
    static bool on(const std::string& path) {
        engine::Object* o = engine::Object::findPath(path);
        return o && o->activeInHierarchy();
    }
    static std::string text(const std::string& path) {
        engine::Object* o = engine::Object::findPath(path);
        return o && o->getComponent<engine::Text>() ? o->getComponent<engine::Text>()->text : "<no text>";
    }
};
