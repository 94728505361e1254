#pragma once
#include "QV_AllData/Scenes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

#include <vector>

namespace engine {
class Object;
}

// The mode and level selection screen. Modes: 1 missions (mission grid), 2 open world, 3 runner
// levels (runner grid), 4 missions from mission 0 (once unlocked). A chosen level goes into the
// profile's CurrentMission and its scene loads 5 s later behind the loading picture.
//
// Level buttons are named by their level number (1, 2, ...) and carry their lock overlay as
// child 1; the grids are ordered by those numbers, whatever their order in the scene.
class QV_MissionSelectionData : public engine::Behaviour {
public:
    static inline engine::Ref<QV_MissionSelectionData> instance;

    Scenes PreviousScene = Scenes::QV_SelectBirds;
    Scenes NextScene = Scenes::QV_PlayGame;
    bool Locked = true;
    int PlayableLevels = 6;
    engine::Ref<engine::Object> LoadingScreen;
    engine::Ref<engine::Object> LevelsPanel;
    engine::Ref<engine::Object> LevelsPanelRunner;
    engine::Ref<engine::Object> ModeSelection;
    engine::Ref<engine::Object> LevelSelection;
    engine::Ref<engine::Object> LevelSelectionRunner;
    engine::Ref<engine::Object> mode3Locked;
    engine::Ref<engine::Object> mode4locked;
    std::vector<engine::Ref<engine::Button>> LevelsBtn;
    std::vector<engine::Ref<engine::Button>> LevelsBtnRunner;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void awake() override;
    void start() override;

    void playMode(int mode);
    void unlockMode(int mode);
    void BackBtn();
    void SHOWINT();
    void PlayLevel(int level);

    // Delayed steps, called by name 5 s after the choice.
    void dsa();
    void loadopen();
    void QE();

private:
    void wireGrid(const engine::Ref<engine::Object>& panel,
                  std::vector<engine::Ref<engine::Button>>& buttons);
    void lockGrid(std::vector<engine::Ref<engine::Button>>& buttons, int openLevels);
};
