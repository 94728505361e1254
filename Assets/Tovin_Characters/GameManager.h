#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

#include <string>
#include <vector>

class Enemy;
class PlayerScript;

// The race manager of a course scene. It puts the chosen character's model on the runner, holds the
// runner and the rivals until the start, starts them together, pauses and resumes them (freezing bodies
// and animations; the time scale is left alone), swaps the runner's model for a trial character behind
// an ad, and hands the finish to the mission manager when the scene has one.
//
// Instance is the first live race manager; the runner, the rivals, the course pieces and the race
// interface read its flags through it.
class GameManager : public engine::Behaviour {
public:
    static inline engine::Ref<GameManager> Instance;
    static constexpr float kModelScale = 0.56f;
    static constexpr float kModelAnimatorSpeed = 1.2f;

    engine::Ref<PlayerScript> player; // found when the scene starts
    std::vector<engine::Ref<Enemy>> enemies;
    bool gameEnded = false;   // set by the finish: the back key no longer pauses, rivals no longer steer
    bool gameStarted = false; // set by StartGame
    std::vector<engine::TemplateRef> availableModels; // indexed as the stored "ChoosenCharacter"
    engine::Ref<engine::Object> spawnedModel;
    std::vector<float> enemiesAnimatorSpeed; // the rivals' animation speeds kept by a pause
    float playerAnimatorSpeed = 0.0f;
    bool gamePaused = false;
    float lightAmount = 1.0f;
    int SpawnRuntimeValue = 0; // the character of the pending trial; 0 counts as unset
    engine::Ref<engine::Object> TryPanel;
    engine::Ref<engine::Object> Confeti;
    std::string YourSceneName; // loaded by RestartGame

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void awake() override;
    void start() override;

    void StartGame();
    void PauseGame();
    void ResumeGame();
    void EndGame();
    void WatchVideoTryplayer();
    void TryPlayer();
    void NoTryplayer();
    void RestartGame();
    void TimeScale01();
    void TimeScale0();
    float GetLightAmount() const { return lightAmount; }

private:
    // Creates model `index` of availableModels under the runner and hands it over; an index outside the
    // list falls back to the first model, with a warning.
    void spawnModel(int index);
    void grantTrial(bool hideConfirm);
};
