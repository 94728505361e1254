#include "Parkour_Asset/Zerk_GameManager.h"

#include "AdPkg/AdsManager.h"
#include "AdPkg/RewardOffer.h"
#include "Brask/AdCountdown.h"
#include "QV_AllData/PlayPause.h"
#include "QV_AllData/QV_GameManger.h"
#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/QV_MangeMusic.h"
#include "QV_AllData/Scenes.h"
#include "QV_AllData/StoredKeys.h"
#include "Respawn_Player.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

#include <algorithm>

using engine::Settings;

ENGINE_COMPONENT(Zerk_GameManager);

namespace {
constexpr float kMoveDelay = 7.0f;   // seconds between the move grant and the mission scene
constexpr float kReplayDelay = 7.0f; // seconds between the replay and the reload
constexpr float kCountdownAfterRevive = 40.0f;

// A draw from 0 up to the range field, never past the end of the list it indexes.
int drawIndex(int range, size_t count) {
    // With a range field of 6 and only 4 entries the upper bound becomes 4; the cast gives
    // std::min two values of the same type.
    return engine::Random::range(0, std::min(range, static_cast<int>(count)));
}

bool inRange(int index, size_t count) {
    return index >= 0 && static_cast<size_t>(index) < count;
}

void loadNow(const std::string& scene) {
    engine::SceneManager::loadScene(scene);
}
} // namespace

void Zerk_GameManager::fields(engine::Fields& f) {
    f("LoadSceneTime", LoadSceneTime);
    f("CurrentSceneName", CurrentSceneName);
    f("PreviousSceneName", PreviousSceneName);
    f("CallTheLevelFailedTime", CallTheLevelFailedTime);
    f("LevelFailedText", LevelFailedText);
    f("LevelFailedPannel", LevelFailedPannel);
    f("RevivePannel", RevivePannel);
    f("Yes", Yes);
    f("No", No);
    f("PausePannel", PausePannel);
    f("LoadingScreen", LoadingScreen);
    f("Objective", Objective);
    f("AskMoveLevel", AskMoveLevel);
    f("CharacterPanel_", CharacterPanel_);
    f("Tem_player", Tem_player);
    f("FakeLoading_", FakeLoading_);
    f("AskPanel", AskPanel);
    f("Environment", Environment);
    f("RespawnnerRange", RespawnnerRange);
    f("Respawner_Player", Respawner_Player);
    f("players", players);
    f("Birds", Birds);
    f("AlphabetRange", AlphabetRange);
    f("AlphaCube", AlphaCube);
    f("ChacrtaterCubes", ChacrtaterCubes);
    f("Volume", Volume);
    f("ReviveByAd", ReviveByAd);
}

// Waitfor3Second, gg, LoadSceneCurrent, LoadScenePrevious and YesMe are also passed to invoke as
// strings, so a name changed here must change there too.
void Zerk_GameManager::ops(engine::Ops& o) {
    o("Revive", &Zerk_GameManager::Revive);
    o("ReviveYes", &Zerk_GameManager::ReviveYes);
    o("ReviveNo", &Zerk_GameManager::ReviveNo);
    o("DoRev", &Zerk_GameManager::DoRev);
    o("MissionFailed", &Zerk_GameManager::MissionFailed);
    o("Waitfor3Second", &Zerk_GameManager::Waitfor3Second);
    o("VideoChangeCharacter", &Zerk_GameManager::VideoChangeCharacter);
    o("ChangeCharacter", &Zerk_GameManager::ChangeCharacter);
    o("MnageCubeCharcater", &Zerk_GameManager::MnageCubeCharcater);
    o("ActiveAteBirds", &Zerk_GameManager::ActiveAteBirds);
    o("YesMoveLeves", &Zerk_GameManager::YesMoveLeves);
    o("NoMoveLevels", &Zerk_GameManager::NoMoveLevels);
    o("MoveLevel", &Zerk_GameManager::MoveLevel);
    o("gg", &Zerk_GameManager::gg);
    o("PauseGame", &Zerk_GameManager::PauseGame);
    o("ResumeGame", &Zerk_GameManager::ResumeGame);
    o("Restart", &Zerk_GameManager::Restart);
    o("MainMenu", &Zerk_GameManager::MainMenu);
    o("LoadSceneCurrent", &Zerk_GameManager::LoadSceneCurrent);
    o("LoadScenePrevious", &Zerk_GameManager::LoadScenePrevious);
    o("YesWord", &Zerk_GameManager::YesWord);
    o("YesMe", &Zerk_GameManager::YesMe);
    o("NowORED", &Zerk_GameManager::NowORED);
    o("showint", &Zerk_GameManager::showint);
    o("call_int", &Zerk_GameManager::call_int);
    o("AddCoin", &Zerk_GameManager::AddCoin);
    o("PlayButtonSound", &Zerk_GameManager::PlayButtonSound);
    o("Game_Volume", &Zerk_GameManager::Game_Volume);
}

void Zerk_GameManager::awake() {
    instance = this;
}

// Unwanted groups are destroyed, not hidden, so a draw holds until the scene is loaded again. With
// keep = 2 of 5 groups, 0, 1, 3 and 4 go; a keep outside the list destroys them all.
void Zerk_GameManager::keepOnly(const std::vector<engine::Ref<engine::Object>>& groups, int keep) {
    for (size_t i = 0; i < groups.size(); ++i) {
        if (!groups[i]) continue;
        if (static_cast<int>(i) == keep)
            groups[i]->setActive(true);
        else
            engine::Object::destroy(groups[i].get());
    }
}

void Zerk_GameManager::onEnable() {
    engine::setActiveIfPresent(Objective, true);
    // Kept in ran because leave needs the index later to destroy the surviving group.
    ran = drawIndex(RespawnnerRange, Respawner_Player.size());
    alphaRan = drawIndex(AlphabetRange, AlphaCube.size());
    keepOnly(AlphaCube, alphaRan);
    // Registered with this as the owner, the key by which onDisable takes both listeners off
    // again, so enabling the manager anew does not stack them.
    if (Yes) Yes->onClick.addListener([this] { ReviveYes(); }, this);
    if (No) No->onClick.addListener([this] { ReviveNo(); }, this);
    engine::setActiveIfPresent(Environment, true);
    for (const engine::Ref<engine::Object>* o :
         {&LevelFailedText, &LevelFailedPannel, &RevivePannel, &PausePannel, &LoadingScreen})
        engine::setActiveIfPresent(*o, false);
    const int chosen = QV_HiddenData::instance.finalPlayer();
    if (inRange(chosen, players.size()) && players[static_cast<size_t>(chosen)]) {
        players[static_cast<size_t>(chosen)]->setActive(true);
        // ChangeCharacter reads Tem_player to know which character to replace and where to put the
        // next one.
        Tem_player = players[static_cast<size_t>(chosen)];
    } else {
        engine::Log::warning("Zerk_GameManager: the scene has no character " + std::to_string(chosen));
    }
    // Comes last, so the chosen character is already on and held in Tem_player when the drawn
    // start group is switched on.
    keepOnly(Respawner_Player, ran);
}

void Zerk_GameManager::onDisable() {
    if (Yes) Yes->onClick.removeListener(this);
    if (No) No->onClick.removeListener(this);
}

void Zerk_GameManager::start() {
    const int chosen = QV_HiddenData::instance.finalPlayer();
    // The chosen character's own cube is hidden and the others show; a number that matches no cube
    // leaves them all on.
    for (size_t i = 0; i < ChacrtaterCubes.size(); ++i)
        engine::setActiveIfPresent(ChacrtaterCubes[i], static_cast<int>(i) != chosen);
    QV_GameManger::ApplyVolume(
        Volume, QV_GameManger::StoredVolume()); // heard and shown; stored only when the slider moves
}

// Revive and fail.

void Zerk_GameManager::Revive() {
    if (leaving_) return;
    engine::Time::setTimeScale(0.0f);
    engine::setActiveIfPresent(RevivePannel, true);
}

void Zerk_GameManager::ReviveYes() {
    const auto revive = [this] { DoRev(); };
    if (!RewardOffer::revive(this, revive, revive))
        engine::Log::warning("Zerk_GameManager: no ads service; the revive is not offered");
}

void Zerk_GameManager::ReviveNo() {
    // Revive froze time; it has to run again for the fail sequence that follows.
    engine::Time::setTimeScale(1.0f);
    MissionFailed();
    AdCountdown::missionFailed = true;
}

void Zerk_GameManager::DoRev() {
    engine::Time::setTimeScale(1.0f);
    engine::setActiveIfPresent(RevivePannel, false);
    // Back on safe ground, where the fall or the water would not take it again: the last respawn point
    // the character reached.
    if (auto* motor = Tem_player ? Tem_player->getComponent<engine::CharacterMotor>() : nullptr)
        Respawn_Player::PutBack(*motor);
    AdCountdown::counter = kCountdownAfterRevive;
    if (AdsManager::instance) AdsManager::instance->OnlYHideConfirm();
}

// First half of the fail sequence: the text shows for CallTheLevelFailedTime seconds (3 by
// default), then Waitfor3Second swaps it for the panel.
void Zerk_GameManager::MissionFailed() {
    engine::setActiveIfPresent(RevivePannel, false);
    engine::setActiveIfPresent(LevelFailedText, true);
    invoke("Waitfor3Second", CallTheLevelFailedTime);
}

void Zerk_GameManager::Waitfor3Second() {
    engine::setActiveIfPresent(LevelFailedText, false);
    engine::setActiveIfPresent(LevelFailedPannel, true);
}

// Character change.

void Zerk_GameManager::VideoChangeCharacter() {
    if (leaving_) return;
    RewardOffer::run(this, [this] { ChangeCharacter(); });
}

void Zerk_GameManager::ChangeCharacter() {
    RewardOffer::showReward("Reward Granted ! Character Change");
    engine::setActiveIfPresent(CharacterPanel_, false);
    // The character to switch to comes from the stored dummyplayermy, not from QV_HiddenData as in
    // onEnable; a missing setting means character 0.
    const int index = Settings::getInt(StoredKeys::dummyplayermy, 0);
    if (inRange(index, players.size()) && players[static_cast<size_t>(index)]) {
        engine::Object* next = players[static_cast<size_t>(index)].get();
        engine::Object* before = Tem_player.get();
        if (before) {
            TemppOS = before;
            // The old character goes off before the new one comes on, so the two are not active
            // together. If both are the same object, it is switched off and on again and keeps its
            // place.
            before->setActive(false);
        }
        next->setActive(true);
        // Without a previous character the new one stays where it already stands.
        if (before) {
            next->transform().setPosition(before->transform().position());
            next->transform().setRotation(before->transform().rotation());
        }
        Tem_player = next;
    }
    MnageCubeCharcater();
}

// With a stored index of 2 and four cubes, cubes 0, 1 and 3 are on and 2 is off.
void Zerk_GameManager::MnageCubeCharcater() {
    const int index = Settings::getInt(StoredKeys::dummyplayermy, 0);
    for (size_t i = 0; i < ChacrtaterCubes.size(); ++i)
        engine::setActiveIfPresent(ChacrtaterCubes[i], static_cast<int>(i) != index);
}

// Switches on the chosen bird without switching off any other; a number outside Birds is only
// logged.
void Zerk_GameManager::ActiveAteBirds() {
    const int bird = QV_HiddenData::instance.finalBird();
    engine::Log::info("QV_HiddenData.instance.finalBird" + std::to_string(bird));
    if (inRange(bird, Birds.size())) engine::setActiveIfPresent(Birds[static_cast<size_t>(bird)], true);
}

// The move on to the missions.

// The loading picture waits for the grant: shown before it, it would stay up when no ad comes.
void Zerk_GameManager::YesMoveLeves() {
    if (leaving_) return;
    RewardOffer::run(this, [this] { MoveLevel(); });
}

void Zerk_GameManager::MoveLevel() {
    if (leaving_) return;
    AdCountdown::missionFailed = true;
    RewardOffer::showReward("Reward Granted ! Move Runner Levels");
    engine::setActiveIfPresent(AskMoveLevel, false);
    engine::setActiveIfPresent(FakeLoading_, true);
    if (AdsManager::instance) AdsManager::instance->ShowRectBanner();
    leaveAfter(kMoveDelay, &Zerk_GameManager::gg);
}

void Zerk_GameManager::gg() {
    if (AdsManager::instance) AdsManager::instance->HideRectBanner();
    loadNow(std::string(SceneName(Scenes::QV_PlayGame)));
}

void Zerk_GameManager::NoMoveLevels() {
    if (AdsManager::instance) AdsManager::instance->ShowAdInterstitial();
    AdCountdown::missionFailed = false;
    engine::setActiveIfPresent(AskMoveLevel, false);
}

// Pause and leaving.

void Zerk_GameManager::PauseGame() {
    if (leaving_) return;
    PlayPause::pause(PausePannel);
    PlayButtonSound();
}

void Zerk_GameManager::ResumeGame() {
    PlayPause::resume(PausePannel);
    PlayButtonSound();
}

void Zerk_GameManager::leave(void (Zerk_GameManager::*load)()) {
    if (leaving_) return;
    if (inRange(ran, Respawner_Player.size()) && Respawner_Player[static_cast<size_t>(ran)])
        engine::Object::destroy(Respawner_Player[static_cast<size_t>(ran)].get());
    engine::Time::setTimeScale(1.0f);
    PlayButtonSound();
    engine::setActiveIfPresent(PausePannel, false);
    engine::setActiveIfPresent(LoadingScreen, true);
    leaveAfter(LoadSceneTime, load);
}

void Zerk_GameManager::leaveAfter(float seconds, void (Zerk_GameManager::*load)()) {
    leaving_ = true;
    startSequence(LeaveAfter(seconds, load));
}

engine::Sequence Zerk_GameManager::LeaveAfter(float seconds, void (Zerk_GameManager::*load)()) {
    co_await engine::WaitForSecondsRealtime{seconds};
    (this->*load)();
}

void Zerk_GameManager::Restart() {
    leave(&Zerk_GameManager::LoadSceneCurrent);
}

void Zerk_GameManager::MainMenu() {
    leave(&Zerk_GameManager::LoadScenePrevious);
}

void Zerk_GameManager::LoadSceneCurrent() {
    // PauseGame may have left the banner up, and ResumeGame does not run on this path.
    if (AdsManager::instance) AdsManager::instance->HideRectBanner();
    loadNow(CurrentSceneName);
}

void Zerk_GameManager::LoadScenePrevious() {
    if (AdsManager::instance) AdsManager::instance->HideRectBanner();
    loadNow(PreviousSceneName);
}

void Zerk_GameManager::YesWord() {
    if (leaving_) return;
    engine::setActiveIfPresent(FakeLoading_, true);
    leaveAfter(kReplayDelay, &Zerk_GameManager::YesMe);
}

void Zerk_GameManager::YesMe() {
    if (AdsManager::instance) {
        AdsManager::instance->ShowAdInterstitial();
        AdsManager::instance->HideRectBanner();
    }
    loadNow(CurrentSceneName);
}

// Counterpart of YesWord: it makes the same ad calls as YesMe, but the scene stays and only the
// panel closes.
void Zerk_GameManager::NowORED() {
    if (AdsManager::instance) {
        AdsManager::instance->ShowAdInterstitial();
        AdsManager::instance->HideRectBanner();
    }
    engine::setActiveIfPresent(AskPanel, false);
}

void Zerk_GameManager::showint() {
    if (AdsManager::instance) AdsManager::instance->ShowAdInterstitial();
}

void Zerk_GameManager::call_int() {
    showint();
}

void Zerk_GameManager::AddCoin(int amount) {
    QV_HiddenData::instance.addCoins(amount);
}

void Zerk_GameManager::PlayButtonSound() {
    QV_MangeMusic::playClick();
}

// What StoreVolume returns is applied, not the raw _value, so the two can differ. Without a music
// instance nothing is stored or applied.
void Zerk_GameManager::Game_Volume(float _value) {
    if (!QV_MangeMusic::instance) return;
    QV_GameManger::ApplyVolume(Volume, QV_GameManger::StoreVolume(_value));
}
