#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <memory>

namespace engine {
class Animator;
class AsyncLoad;
class Joystick;
class ParticleSystem;
class Text;
} // namespace engine
class ParticleControlScript;
class PlayerScript;

// The race interface of a course: the start screen with its hand hint and start button, the joystick
// and the standing label handed to the runner, the back-key pause menu with its warning pop-up, and the
// end window with the runner's standing, a random gold prize and a coin burst; the gold is saved and the
// next course loaded by the end window's buttons. The course order is the build order: stored
// "LevelProgression" is the build index of the next course, and the level shown is the build index of
// the course being played less one.
class UIManager : public engine::Behaviour {
public:
    static inline engine::Ref<UIManager> Instance; // the first live one

    engine::Ref<engine::Object> endGameWindow;
    engine::Ref<engine::Object> nextButton;
    engine::Ref<engine::Object> retryButton;
    engine::Ref<engine::Text> infoTextWindow;
    engine::Ref<PlayerScript> player;
    engine::Ref<engine::Object> handUI;
    engine::Ref<engine::Object> gameStartButton;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<engine::Text> playerPos;
    engine::Ref<engine::Text> endPlayerPosition;
    engine::Ref<engine::Object> pauseMenu;
    engine::Ref<engine::Animator> UImanagerAnimator;
    engine::Ref<engine::Text> popUpText;
    engine::Ref<engine::Object> popUpMessageWindow;
    engine::Ref<engine::Text> levelInfo;
    engine::Ref<engine::Text> coinInfo;
    engine::Ref<engine::ParticleSystem> coinExplosion;
    engine::Ref<ParticleControlScript> coinExplosionSettings;
    int goldAtStart = 0;
    int goldEarned = 0;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void awake() override;
    void start() override;
    void update() override;

    void StartGamePressed();
    void ResumeGame();
    void ClosePauseMenu();
    void ShowPopUp();
    void ClosePopUp();
    void GoToMainMenu();
    void EnableEndWindowUI();
    void LoadLevel();
    void AddGold(int amount);

    engine::Sequence ShowEndGameDetails();
    // The window's animator gets "Out"; 0.2 s of game time later the window is hidden.
    engine::Sequence DisableWindow(engine::Ref<engine::Object> window);

    // The build index of the course to load for a stored progression: never the race menu, never past
    // the last course of the build list.
    static int courseBuildIndex(int progression);
    // The level number of the course being played: its build index less one.
    static int levelShown();

private:
    // The level number of the course, from the stored progression.
    void showLevel();
    engine::Sequence LoadLevelAsync(int buildIndex);
    void showWindow(const engine::Ref<engine::Object>& window);
    std::shared_ptr<engine::AsyncLoad> loading_;
};
