#include "Tovin_Characters/GameManager.h"

#include "AdPkg/AdsManager.h"
#include "QV_AllData/QV_GameManger.h"
#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/StoredKeys.h"
#include "Scripts/ChangeAnimator.h"
#include "Scripts/Enemy.h"
#include "Scripts/PlayerScript.h"
#include "engine/analytics/Analytics.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

ENGINE_COMPONENT(GameManager);

using engine::RigidbodyConstraints;

void GameManager::fields(engine::Fields& f) {
    f("enemies", enemies);
    f("availableModels", availableModels);
    f("enemiesAnimatorSpeed", enemiesAnimatorSpeed);
    f("lightAmount", lightAmount);
    f("TryPanel", TryPanel);
    f("Confeti", Confeti);
    f("YourSceneName", YourSceneName);
}

void GameManager::ops(engine::Ops& o) {
    o("StartGame", &GameManager::StartGame);
    o("PauseGame", &GameManager::PauseGame);
    o("ResumeGame", &GameManager::ResumeGame);
    o("EndGame", &GameManager::EndGame);
    o("WatchVideoTryplayer", &GameManager::WatchVideoTryplayer);
    o("TryPlayer", &GameManager::TryPlayer);
    o("NoTryplayer", &GameManager::NoTryplayer);
    o("RestartGame", &GameManager::RestartGame);
    o("TimeScale01", &GameManager::TimeScale01);
    o("TimeScale0", &GameManager::TimeScale0);
}

void GameManager::awake() {
    if (!Instance) Instance = this;
}

void GameManager::start() {
    player = engine::Object::findObjectOfType<PlayerScript>();
    // The runner stays held until StartGame, ResumeGame or a granted trial sets this flag again.
    if (player) player->canMove = false;
    // With no character stored the index is 0, the first model.
    spawnModel(engine::Settings::getInt(StoredKeys::ChoosenCharacter, 0));
    engine::analytics::Analytics::logEvent(
        std::string("Old_Mode_max_level").append(std::to_string(QV_HiddenData::instance.CurrentMission)));
}

void GameManager::spawnModel(int index) {
    if (!player) return;
    const int count = static_cast<int>(availableModels.size());
    if (index < 0 || index >= count || !availableModels[static_cast<size_t>(index)]) {
        engine::Log::warning(std::string("GameManager: there is no runner model ")
                                 .append(std::to_string(index))
                                 .append(" of ")
                                 .append(std::to_string(count))
                                 .append("; the first model is used"));
        index = 0;
    }
    if (count == 0 || !availableModels[0]) {
        engine::Log::warning("GameManager: no runner models are set; the runner has no model");
        return;
    }
    engine::Object* model = availableModels[static_cast<size_t>(index)]->instantiate(&player->object());
    spawnedModel = model;
    player->playerAnimator = model->getComponentInChildren<engine::Animator>(true);
    if (player->playerAnimator) player->playerAnimator->speed = kModelAnimatorSpeed;
    player->playerBody = model;
    model->transform().setLocalScale(glm::vec3(kModelScale));
    model->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    if (auto* look = model->getComponent<ChangeAnimator>()) startSequence(look->EnableTrails());
}

void GameManager::StartGame() {
    if (gameStarted) return;
    gameStarted = true;
    if (player) {
        player->canMove = true;
        player->setAnimatorBool(RaceRunner::kCanRun, true);
    }
    // A rival that is gone is skipped, as a pause and a resume skip it.
    for (const auto& rival : enemies)
        if (rival) {
            rival->canMove = true;
            rival->setAnimatorBool(RaceRunner::kCanRun, true);
        }
}

void GameManager::PauseGame() {
    // A second pause would keep the frozen speeds as the ones to give back.
    if (gamePaused) return;
    gamePaused = true;
    playerAnimatorSpeed = player ? player->animatorSpeed() : 0.0f;
    // Counts live rivals, not list positions: with the second of three gone, the first and third
    // keep their speeds in entries 0 and 1. ResumeGame counts the same way, so the speeds match
    // their owners as long as the same rivals are live in both calls.
    size_t i = 0;
    for (const auto& rival : enemies) {
        if (!rival) continue;
        rival->canMove = false;
        // The list is also a scene field and may arrive shorter than the rivals. It grows one
        // entry at a time, and the filler 1.0 is overwritten on the next line.
        if (i >= enemiesAnimatorSpeed.size()) enemiesAnimatorSpeed.resize(i + 1, 1.0f);
        enemiesAnimatorSpeed[i] = rival->animatorSpeed();
        rival->setAnimatorSpeed(0.0f);
        // Clearing canMove and the animation speed does not stop physics, so the body is frozen as
        // well to keep it from sliding or falling on.
        if (rival->playerRigidbody) rival->playerRigidbody->setConstraints(RigidbodyConstraints::FreezeAll);
        ++i;
    }
    if (player) {
        player->canMove = false;
        player->setAnimatorSpeed(0.0f);
        if (player->playerRigidbody) player->playerRigidbody->setConstraints(RigidbodyConstraints::FreezeAll);
    }
}

void GameManager::ResumeGame() {
    // Without a pause there are no kept speeds to give back.
    if (!gamePaused) return;
    size_t i = 0;
    for (const auto& rival : enemies) {
        if (!rival) continue;
        rival->canMove = true;
        // A rival beyond the kept speeds plays at the normal speed of 1.
        rival->setAnimatorSpeed(i < enemiesAnimatorSpeed.size() ? enemiesAnimatorSpeed[i] : 1.0f);
        // The constraints from before the pause are not kept: a resumed body always gets
        // FreezeRotation, which lets it move but not tip over.
        if (rival->playerRigidbody)
            rival->playerRigidbody->setConstraints(RigidbodyConstraints::FreezeRotation);
        ++i;
    }
    if (player) {
        player->canMove = true;
        player->setAnimatorSpeed(playerAnimatorSpeed);
        if (player->playerRigidbody)
            player->playerRigidbody->setConstraints(RigidbodyConstraints::FreezeRotation);
    }
    gamePaused = false;
}

void GameManager::EndGame() {
    gameEnded = true;
    // Without a mission manager the finish only sets gameEnded.
    if (QV_GameManger::instance) QV_GameManger::instance->MissionAccomplishd();
}

void GameManager::WatchVideoTryplayer() {
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) {
        engine::Log::warning("GameManager: no ads service in this run; the trial cannot be offered");
        return;
    }
    // A rewarded video comes first, and its trial waits for the ad's callback. Failing that, an
    // interstitial is shown and the trial is granted at once, without hiding the confirmation.
    // With neither available, only the ads manager's message call is made.
    if (ads->isAdRewardedVideoAvailable()) {
        // The callback may run much later, so it holds a Ref and does nothing if this manager is
        // gone by then.
        const engine::Ref<GameManager> self(this);
        ads->ShowRewardedDirect(this, [self] {
            if (self) self->TryPlayer();
        });
    } else if (ads->IsIntertitialAvaliable()) {
        ads->sSowAdInterstitialDirect();
        grantTrial(false);
    } else {
        ads->MeesageInPanel();
    }
}

void GameManager::TryPlayer() {
    grantTrial(true);
}

void GameManager::grantTrial(bool hideConfirm) {
    // An unset choice becomes model 1. If the list holds a single model, spawnModel finds 1 out of
    // range and falls back to model 0.
    if (SpawnRuntimeValue == 0) SpawnRuntimeValue = 1;
    engine::Time::setTimeScale(1.0f);
    // The old model must go before spawnModel overwrites spawnedModel; afterwards nothing here
    // would point to it and the runner would carry two models.
    if (spawnedModel) engine::Object::destroy(spawnedModel.get());
    spawnModel(SpawnRuntimeValue);
    if (player) {
        // Only the runner is released here; the rivals and gameStarted keep their state.
        player->canMove = true;
        player->setAnimatorBool(RaceRunner::kCanRun, true);
    }
    engine::setActiveIfPresent(TryPanel, false);
    if (hideConfirm && AdsManager::instance) AdsManager::instance->OnlYHideConfirm();
    engine::setActiveIfPresent(Confeti, true);
}

void GameManager::NoTryplayer() {
    // Declining leaves the model as it is and only sets time running again before the interstitial
    // is asked for.
    engine::Time::setTimeScale(1.0f);
    if (AdsManager::instance) AdsManager::instance->ShowAdInterstitial();
}

void GameManager::RestartGame() {
    engine::SceneManager::loadScene(YourSceneName);
}

void GameManager::TimeScale01() {
    engine::Time::setTimeScale(1.0f);
}

void GameManager::TimeScale0() {}
