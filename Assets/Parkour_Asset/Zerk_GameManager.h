#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Object;
class Slider;
} // namespace engine

// The open world's manager. At start it draws one start group (its respawn point places the character)
// and one letter-cube group, shows the chosen character with the change points of the others, and sets
// the music volume. During play it serves the character change behind an ad, the chosen bird, the
// revive offer (a granted revive puts the character back at the last respawn point it reached) and the
// fail panel, pause, restart and back, the move on to the missions behind an ad,
// the replay panel and a coin grant. The draws and the character change count the lists the scene
// gives, so a scene with fewer groups or characters than the range fields say stays in range.
class Zerk_GameManager : public engine::Behaviour {
public:
    static inline engine::Ref<Zerk_GameManager> instance;

    float LoadSceneTime = 5.0f;
    std::string CurrentSceneName;
    std::string PreviousSceneName;
    float CallTheLevelFailedTime = 3.0f;
    engine::Ref<engine::Object> LevelFailedText;
    engine::Ref<engine::Object> LevelFailedPannel;
    engine::Ref<engine::Object> RevivePannel;
    engine::Ref<engine::Button> Yes;
    engine::Ref<engine::Button> No;
    engine::Ref<engine::Object> PausePannel;
    engine::Ref<engine::Object> LoadingScreen;
    engine::Ref<engine::Object> Objective;
    engine::Ref<engine::Object> AskMoveLevel;
    engine::Ref<engine::Object> CharacterPanel_;
    engine::Ref<engine::Object> Tem_player;
    engine::Ref<engine::Object> FakeLoading_;
    engine::Ref<engine::Object> AskPanel;
    engine::Ref<engine::Object> Environment;
    int RespawnnerRange = 6;
    std::vector<engine::Ref<engine::Object>> Respawner_Player;
    std::vector<engine::Ref<engine::Object>> players;
    std::vector<engine::Ref<engine::Object>> Birds;
    int AlphabetRange = 5;
    std::vector<engine::Ref<engine::Object>> AlphaCube;
    std::vector<engine::Ref<engine::Object>> ChacrtaterCubes;
    engine::Ref<engine::Slider> Volume;
    bool ReviveByAd = false;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;

    void Revive();
    void ReviveYes();
    void ReviveNo();
    void DoRev();
    void MissionFailed();
    void Waitfor3Second();
    void VideoChangeCharacter();
    void ChangeCharacter();
    void MnageCubeCharcater();
    void ActiveAteBirds();
    void YesMoveLeves();
    void NoMoveLevels();
    void MoveLevel();
    void gg();
    void PauseGame();
    void ResumeGame();
    void Restart();
    void MainMenu();
    void LoadSceneCurrent();
    void LoadScenePrevious();
    void YesWord();
    void YesMe();
    void NowORED();
    void showint();
    void call_int();
    void AddCoin(int amount);
    void PlayButtonSound();
    void Game_Volume(float _value);

    int drawnStartGroup() const { return ran; }
    int drawnLetterGroup() const { return alphaRan; }

private:
    // Keeps the entry at `keep` of a list of groups and destroys the others.
    static void keepOnly(const std::vector<engine::Ref<engine::Object>>& groups, int keep);
    void leave(void (Zerk_GameManager::*load)());
    // The scene goes `seconds` of real time from now, and nothing the player touches in the meantime
    // (a pool's revive zone, pause, an offer) holds it: game time may stop under the loading picture.
    void leaveAfter(float seconds, void (Zerk_GameManager::*load)());
    engine::Sequence LeaveAfter(float seconds, void (Zerk_GameManager::*load)());

    int ran = 0;
    int alphaRan = 0;
    bool leaving_ = false;
    engine::Ref<engine::Object> TemppOS; // the previous character during a change
};
