#include "Scripts/UIManager.h"

#include "CoinExplode/ParticleControlScript.h"
#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/StoredKeys.h"
#include "Scripts/DistanceMeter.h"
#include "Scripts/LabelText.h"
#include "Scripts/PlayerScript.h"
#include "Tovin_Characters/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"

#include <algorithm>

ENGINE_COMPONENT(UIManager);

namespace {
// Without a stored value the first course is build index 2, which StartGamePressed shows as level
// 1.
constexpr int kDefaultProgression = 2;
int storedProgression() {
    return engine::Settings::getInt(StoredKeys::LevelProgression, kDefaultProgression);
}
void setTrigger(const engine::Ref<engine::Object>& window, const char* trigger) {
    if (!window) return;
    if (auto* animator = window->getComponent<engine::Animator>()) animator->setTrigger(trigger);
}
} // namespace

void UIManager::fields(engine::Fields& f) {
    f("endGameWindow", endGameWindow);
    f("nextButton", nextButton);
    f("retryButton", retryButton);
    f("infoTextWindow", infoTextWindow);
    f("handUI", handUI);
    f("gameStartButton", gameStartButton);
    f("joystick", joystick);
    f("playerPos", playerPos);
    f("endPlayerPosition", endPlayerPosition);
    f("pauseMenu", pauseMenu);
    f("popUpText", popUpText);
    f("popUpMessageWindow", popUpMessageWindow);
    f("levelInfo", levelInfo);
    f("coinInfo", coinInfo);
    f("coinExplosion", coinExplosion);
    f("coinExplosionSettings", coinExplosionSettings);
}

void UIManager::ops(engine::Ops& o) {
    o("StartGamePressed", &UIManager::StartGamePressed);
    o("ResumeGame", &UIManager::ResumeGame);
    o("ClosePauseMenu", &UIManager::ClosePauseMenu);
    o("ShowPopUp", &UIManager::ShowPopUp);
    o("ClosePopUp", &UIManager::ClosePopUp);
    o("GoToMainMenu", &UIManager::GoToMainMenu);
    o("EnableEndWindowUI", &UIManager::EnableEndWindowUI);
    o("LoadLevel", &UIManager::LoadLevel);
    o("AddGold", &UIManager::AddGold);
}

void UIManager::awake() {
    if (!Instance) Instance = this;
}

void UIManager::start() {
    player = engine::Object::findObjectOfType<PlayerScript>();
    if (player) {
        player->joystick = joystick;
        if (auto* meter = player->getComponent<DistanceMeter>()) meter->playerPos = playerPos.get();
    }
    goldAtStart = engine::Settings::getInt(StoredKeys::Gold, 0);
    if (coinInfo) coinInfo->text = std::to_string(goldAtStart);
    showLevel(); // the start screen already says which level this is
    UImanagerAnimator = getComponent<engine::Animator>();
    if (UImanagerAnimator) UImanagerAnimator->setTrigger("In");
}

void UIManager::update() {
    const GameManager* race = GameManager::Instance.get();
    // Escape does nothing before the race has started or after it has ended, so the pause menu
    // cannot open over the start screen or the end window.
    if (!engine::Input::getKeyDown(engine::KeyCode::Escape) || !race || !race->gameStarted || race->gameEnded)
        return;
    if (race->gamePaused) {
        ResumeGame();
        return;
    }
    GameManager::Instance->PauseGame();
    if (pauseMenu && !pauseMenu->activeSelf()) showWindow(pauseMenu);
}

void UIManager::showWindow(const engine::Ref<engine::Object>& window) {
    if (!window) return;
    // The window is activated before its animator is triggered, so that the trigger goes to a
    // window already in use.
    window->setActive(true);
    setTrigger(window, "In");
}

void UIManager::showLevel() {
    if (levelInfo) levelInfo->text = std::to_string(levelShown());
}

void UIManager::StartGamePressed() {
    engine::setActiveIfPresent(handUI, false);
    showLevel();
    if (UImanagerAnimator) UImanagerAnimator->setTrigger("Out");
    engine::setActiveIfPresent(gameStartButton, false);
    if (GameManager::Instance) GameManager::Instance->StartGame();
}

void UIManager::ResumeGame() {
    startSequence(DisableWindow(pauseMenu));
    // The warning pop-up may be open over the pause menu, and resuming with Escape has to close
    // both.
    if (popUpMessageWindow && popUpMessageWindow->activeSelf())
        startSequence(DisableWindow(popUpMessageWindow));
    if (GameManager::Instance) GameManager::Instance->ResumeGame();
}

void UIManager::ClosePauseMenu() {
    startSequence(DisableWindow(pauseMenu));
}

void UIManager::ShowPopUp() {
    showWindow(popUpMessageWindow);
    if (popUpText) popUpText->text = "You Will Lose Any Unsaved Progress!";
}

void UIManager::ClosePopUp() {
    startSequence(DisableWindow(popUpMessageWindow));
}

void UIManager::GoToMainMenu() {
    engine::SceneManager::loadScene(0);
}

void UIManager::EnableEndWindowUI() {
    startSequence(ShowEndGameDetails());
}

// The window is taken by value because the sequence outlives the call: a reference parameter could
// dangle after the wait.
engine::Sequence UIManager::DisableWindow(engine::Ref<engine::Object> window) {
    if (!window) co_return;
    setTrigger(window, "Out");
    co_await engine::WaitForSeconds{0.2f};
    // The window may have been destroyed during the wait, so the reference is tested again.
    if (window) window->setActive(false);
}

// Reveals the result in stages: the window after 3 s, the coin burst 1 s later and the new gold
// total 1 s after that. The prize and the burst's coin count are set before the burst is
// activated.
engine::Sequence UIManager::ShowEndGameDetails() {
    co_await engine::WaitForSeconds{3.0f};
    engine::setActiveIfPresent(endGameWindow, true);
    // The meter is a plain pointer, fetched after the first wait and not used beyond the next one,
    // so it is not held across a suspension.
    const DistanceMeter* meter = player ? player->getComponent<DistanceMeter>() : nullptr;
    int low = 10, high = 99;
    // First place is the one winning result. It hides the retry button and advances the stored
    // progression here, before a button is pressed; any other place, or a missing meter, hides the
    // next button and leaves progression alone.
    if (meter && meter->positionInRace == 1) {
        engine::setActiveIfPresent(retryButton, false);
        if (infoTextWindow) infoTextWindow->object().setActive(false);
        engine::Settings::setInt(StoredKeys::LevelProgression, storedProgression() + 1);
        low = 100;
        high = 199;
    } else {
        engine::setActiveIfPresent(nextButton, false);
    }
    if (endPlayerPosition) endPlayerPosition->text = meter ? LabelText::get(meter->playerPos) : std::string();
    goldEarned = engine::Random::range(low, high + 1);
    // Integer division: a prize of 100 gold sets 33 coins in the burst.
    if (coinExplosionSettings) coinExplosionSettings->coinsCount = goldEarned / 3;
    co_await engine::WaitForSeconds{1.0f};
    if (coinExplosion) coinExplosion->object().setActive(true);
    co_await engine::WaitForSeconds{1.0f};
    // The counter shows what the burst brought; the store takes it with the end window's button.
    if (coinInfo) coinInfo->text = std::to_string(QV_HiddenData::addToBalance(goldAtStart, goldEarned));
}

int UIManager::courseBuildIndex(int progression) {
    const int last = static_cast<int>(engine::SceneManager::buildList().size()) - 1;
    // Index 0 is the menu, so courses start at 1. With six scenes in the build list, last is 5:
    // progression 7 gives 5 and progression 0 gives 1, each with a warning. The inner max keeps
    // the upper bound from falling below the lower one when the list has fewer than two scenes,
    // which std::clamp does not allow.
    const int index = std::clamp(progression, 1, std::max(1, last));
    if (index != progression)
        engine::Log::warning(std::string("UIManager: there is no course of build index ")
                                 .append(std::to_string(progression))
                                 .append("; loading build index ")
                                 .append(std::to_string(index)));
    return index;
}

int UIManager::levelShown() {
    // The course being played, which past the last course is the last one again; a scene outside the
    // build list shows the course the stored progression names.
    const int playing = engine::SceneManager::activeSceneBuildIndex();
    return (playing >= 1 ? playing : courseBuildIndex(storedProgression())) - 1;
}

void UIManager::LoadLevel() {
    // The total is built from the starting gold, not from the stored value, so a second press does
    // not add the prize twice.
    const int total = QV_HiddenData::addToBalance(goldAtStart, goldEarned);
    if (engine::Settings::getInt(StoredKeys::Gold, 0) != total)
        engine::Settings::setInt(StoredKeys::Gold, total);
    if (loading_ && !loading_->finished()) return; // a second press while the course loads
    // One method serves both next and retry: after a win the stored progression has already moved
    // on, otherwise it still names the same course.
    startSequence(LoadLevelAsync(courseBuildIndex(storedProgression())));
}

engine::Sequence UIManager::LoadLevelAsync(int buildIndex) {
    // The handle is kept in a member so that LoadLevel can see a load in progress and ignore
    // further presses.
    loading_ = engine::SceneManager::loadSceneAsync(buildIndex);
    while (loading_ && !loading_->finished())
        co_await engine::NextFrame{};
}

// Unlike the end prize, this amount is added to the stored balance and saved at once.
void UIManager::AddGold(int amount) {
    const int gold = QV_HiddenData::addToBalance(engine::Settings::getInt(StoredKeys::Gold, 0), amount);
    engine::Settings::setInt(StoredKeys::Gold, gold);
    if (coinInfo) coinInfo->text = std::to_string(gold);
}
