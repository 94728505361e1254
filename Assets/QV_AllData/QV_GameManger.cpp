#include "QV_AllData/QV_GameManger.h"

#include "AdPkg/AdsManager.h"
#include "AdPkg/RewardOffer.h"
#include "QV_AllData/CallMissionFail.h"
#include "QV_AllData/CheckpointRunner.h"
#include "QV_AllData/MissionFailed.h"
#include "QV_AllData/PlayPause.h"
#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/QV_MangeMusic.h"
#include "QV_AllData/ReadyNextScene.h"
#include "QV_AllData/SequentialObjectActivator.h"
#include "QV_AllData/StoredKeys.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

using engine::Settings;

ENGINE_COMPONENT(QV_GameManger);

namespace {
constexpr int kRunnerLevelsMode = 3;
constexpr float kRedBelow = 15.0f; // seconds left from which the countdown shows red
constexpr float kPanelDelay = 1.0f;
constexpr float kGameplaySoundVolume = 0.1f;
constexpr float kFullVolume = 1.0f;

void show(const engine::Ref<engine::Object>& o, bool on) {
    engine::setActiveIfPresent(o, on);
}

// Works in 64 bits because doubling an int can overflow: 1500000000 becomes 3000000000 and is then
// held at 2147483647.
int doubled(int amount) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{amount} * 2, INT_MIN, INT_MAX));
}

// CheckpointRunner is reached by cast, but the component itself is returned, since callers also
// need its transform and keep a reference to it.
engine::Component* checkpointRunnerOn(engine::Object& character) {
    for (engine::Component* c : character.getComponents<engine::Component>())
        if (dynamic_cast<CheckpointRunner*>(c)) return c;
    return nullptr;
}

engine::Component* firstActiveRunner() {
    for (engine::Component* c : engine::Object::findObjectsOfType<engine::Component>())
        if (dynamic_cast<CheckpointRunner*>(c) && c->isActiveAndEnabled()) return c;
    return nullptr;
}
} // namespace

void QV_GameManger::fields(engine::Fields& f) {
    f("BackScene", BackScene);
    f("GameMenu", GameMenu);
    f("players", players);
    f("MissionCanPlay", MissionCanPlay);
    f("Missions", Missions);
    f("Game_Elements", Game_Elements);
    f("MissionStartEvent", MissionStartEvent);
    f("MissionLoseEvent", MissionLoseEvent);
    f("MissionAccomplishEvent", MissionAccomplishEvent);
    f("m", m);
    f("TimerPaused", TimerPaused);
    f("LevelNo", LevelNo);
    f("CustomMission", CustomMission);
    f("RevivePanel", RevivePanel);
    f("EnableBloodObj", EnableBloodObj);
    f("Volume", Volume);
    // NextBtn draws a random mission up to MissionCanPlay - 1, so a count of 0 would give it a
    // negative upper bound. The test applies only when the fields are being read in.
    if (f.reading() && MissionCanPlay < 1) f.fail("MissionCanPlay must be 1 or more");
}

void QV_GameManger::ops(engine::Ops& o) {
    o("MissionAccomplishd", &QV_GameManger::MissionAccomplishd);
    o("DoMissionFail", &QV_GameManger::DoMissionFail);
    o("EnableBlood", &QV_GameManger::EnableBlood);
    o("GameTimer", &QV_GameManger::GameTimer);
    o("StartTimer", &QV_GameManger::StartTimer);
    o("GameObjective", &QV_GameManger::GameObjective);
    o("Revive", &QV_GameManger::Revive);
    o("NoRevive", &QV_GameManger::NoRevive);
    o("DoRev", &QV_GameManger::DoRev);
    o("NextBtn", &QV_GameManger::NextBtn);
    o("restart", &QV_GameManger::restart);
    o("Go_GameMenu", &QV_GameManger::Go_GameMenu);
    o("gamePause", &QV_GameManger::gamePause);
    o("resume", &QV_GameManger::resume);
    o("doubleTheReward", &QV_GameManger::doubleTheReward);
    o("DoubleRewardOffer", &QV_GameManger::DoubleRewardOffer);
    o("ShowInter_", &QV_GameManger::ShowInter_);
    o("HideBigB", &QV_GameManger::HideBigB);
    o("Game_Volume", &QV_GameManger::Game_Volume);
}

void QV_GameManger::awake() {
    instance = this;
}

// With no stored mode the value reads as 0, which selects the ordinary missions. The two modes
// differ in their progress counter, in how the runner is found and in whether start prepares the
// countdown.
bool QV_GameManger::runnerLevels() const {
    return Settings::getInt(StoredKeys::Mode, 0) == kRunnerLevelsMode;
}

// A mission index from the profile or the scene, checked against the scene's records.
int QV_GameManger::validMission(int index) const {
    // An empty list also gives 0, which is then no valid index; currentMission checks the bounds
    // again and returns null for it.
    if (Missions.empty()) {
        engine::Log::error("QV_GameManger on \"" + object().path() + "\": the scene has no missions");
        return 0;
    }
    if (index >= 0 && index < static_cast<int>(Missions.size())) return index;
    engine::Log::error("QV_GameManger on \"" + object().path() + "\": mission index " +
                       std::to_string(index) + " is outside the scene's " + std::to_string(Missions.size()) +
                       " missions; the first mission is played");
    return 0;
}

// Null means that the profile's index has no record here. Callers take that as no time limit, no
// objective and no reward.
const Mission_Data* QV_GameManger::currentMission() const {
    const int i = QV_HiddenData::instance.CurrentMission;
    return i >= 0 && i < static_cast<int>(Missions.size()) ? &Missions[static_cast<size_t>(i)] : nullptr;
}

void QV_GameManger::showOnlyCurrentMission() {
    const int current = QV_HiddenData::instance.CurrentMission;
    for (size_t i = 0; i < Missions.size(); ++i) {
        engine::Object* content = Missions[i].MissionObject.get();
        if (!content) continue;
        // The other missions' content is destroyed and not just hidden, so it cannot be brought
        // back in this scene. Playing another mission therefore needs a reload, which NextBtn
        // does.
        if (static_cast<int>(i) == current)
            content->setActive(true);
        else
            engine::Object::destroy(content);
    }
}

void QV_GameManger::start() {
    QV_HiddenData& profile = QV_HiddenData::instance;
    if (CustomMission) profile.CurrentMission = m;
    profile.CurrentMission = validMission(profile.CurrentMission);

    if (runnerLevels()) {
        int chosen = profile.finalPlayer();
        if (!players.empty() && (chosen < 0 || chosen >= static_cast<int>(players.size()))) {
            engine::Log::error("QV_GameManger on \"" + object().path() + "\": chosen character " +
                               std::to_string(chosen) + " is outside the scene's " +
                               std::to_string(players.size()) + " characters; the first one plays");
            chosen = 0;
        }
        for (size_t i = 0; i < players.size(); ++i)
            if (static_cast<int>(i) == chosen) show(players[i], true);
        showOnlyCurrentMission();
        // The character shown is the one the revive puts back.
        player =
            chosen >= 0 && chosen < static_cast<int>(players.size()) && players[static_cast<size_t>(chosen)]
                ? checkpointRunnerOn(*players[static_cast<size_t>(chosen)])
                : nullptr;
        rememberRunnerStart();
        engine::Time::setTimeScale(1.0f);
        engine::AudioListener::setPause(false);
    } else {
        val_ = profile.CurrentMission + 1;
        showOnlyCurrentMission();
        const Mission_Data* mission = currentMission();
        isTimerEnabled = mission && mission->isTimeBased;
        show(Game_Elements.Timer, isTimerEnabled);
        MissionTime = mission ? static_cast<float>(mission->timeLimit()) : 0.0f;
        if (isTimerEnabled) showTime(); // the whole time until the first tick
        recordReviveTrigger(false);
        engine::Time::setTimeScale(1.0f);
        engine::AudioListener::setPause(false);
        boolcomplete = false;
        MissionStartEvent.invoke();
        player = firstActiveRunner();
        rememberRunnerStart();
        if (LevelNo) LevelNo->text = "LEVEL " + std::to_string(val_);
        ApplyVolume(Volume, StoredVolume()); // shown and heard; stored only when the slider moves
    }

    if (engine::Object* sound = engine::Object::find("GameplaySound"))
        if (auto* source = sound->getComponent<engine::AudioSource>()) source->volume = kGameplaySoundVolume;
    if (QV_MangeMusic::instance) QV_MangeMusic::instance->playGameMenuMusic();
}

// The runner a revive puts back: where it starts is its revive point until its first checkpoint.
void QV_GameManger::rememberRunnerStart() {
    if (!player) {
        engine::Log::warning("QV_GameManger on \"" + object().path() +
                             "\": no runner in the scene to revive");
        return;
    }
    // The position is stored together with its runner, so that PutBackAtCheckpoint does not send a
    // different runner to this spot.
    startedRunner_ = player;
    runnerStart_ = player->transform().position();
}

float QV_GameManger::StoredVolume() {
    if (!Settings::hasKey(StoredKeys::SetVolume)) return kFullVolume;
    const float v = Settings::getFloat(StoredKeys::SetVolume, kFullVolume);
    // clamp would let a NaN through, so a value that is not finite is replaced by full volume
    // first.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : kFullVolume;
}

// The first active revive trigger of the mission, kept (and, at the end of a mission, hidden).
void QV_GameManger::recordReviveTrigger(bool hide) {
    if (GAMEOVERCUBE) return;
    MissionFailed* trigger = engine::Object::findObjectOfType<MissionFailed>();
    if (!trigger) return;
    GAMEOVERCUBE = &trigger->object();
    if (hide) GAMEOVERCUBE->setActive(false);
}

// ------------------------------------------------------------------------------------------- countdown

void QV_GameManger::StartTimer() {
    // A second repeating call would take two seconds off for each one that passes, hence the
    // isInvoking test. The first tick comes one second after the start.
    if (!isTimerEnabled || ended_ || isInvoking("GameTimer")) return;
    invokeRepeating("GameTimer", 1.0f, 1.0f);
}

void QV_GameManger::showTime() {
    const int whole = static_cast<int>(std::max(MissionTime, 0.0f));
    minutes_ = whole / 60;
    seconds_ = whole % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes_, seconds_);
    time_ = text;
    if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->text = time_;
}

void QV_GameManger::GameTimer() {
    if (TimerPaused || !isTimerEnabled || ended_) return;
    if (MissionTime >= 0.0f) MissionTime -= 1.0f;
    showTime();
    if (MissionTime > 0.0f && MissionTime <= kRedBelow) {
        if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->color = engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
        return;
    }
    if (MissionTime <= 0.0f) lose();
}

void QV_GameManger::GameObjective() {
    const Mission_Data* mission = currentMission();
    // A mission without objective text leaves the panel as it is.
    if (!mission || mission->Objectives.empty()) return;
    show(Game_Elements.objectivePanel, true);
    if (Game_Elements.objectiveText) Game_Elements.objectiveText->text = mission->Objectives;
}

// ------------------------------------------------------------------------------------------- lose

void QV_GameManger::EnableBlood() {
    show(EnableBloodObj, true);
}

void QV_GameManger::BeginFail(CallMissionFail& relay) {
    failing_ = true;
    failRelay_ = &relay;
    EnableBlood();
}

void QV_GameManger::DoMissionFail() {
    if (ended_) return;
    // The delay before the lose panel runs in game time, so a clock still stopped by the revive
    // offer would hold it back for good. The ended_ test comes first so that a repeated call
    // cannot release a pause.
    engine::Time::setTimeScale(1.0f);
    recordReviveTrigger(true);
    lose();
}

void QV_GameManger::lose() {
    if (ended_) return;
    ended_ = true;
    cancelInvoke("GameTimer");
    show(Game_Elements.objectivePanel, false); // the end's banner takes its place
    show(Game_Elements.MissionLoseText, true);
    MissionLoseEvent.invoke();
    startSequence(failedDialogue());
}

engine::Sequence QV_GameManger::failedDialogue() {
    engine::Log::info("(other.transform.name)");
    SequentialObjectActivator::isActive = false;
    co_await engine::WaitForSeconds{kPanelDelay};
    if (AdsManager::instance) AdsManager::instance->ShowAdInterstitial();
    show(Game_Elements.MissionLoseText, false);
    show(Game_Elements.MissionLose, true);
}

// ------------------------------------------------------------------------------------------- accomplish

void QV_GameManger::MissionAccomplishd() {
    if (ended_ || failing_) return; // a refused revive has decided the mission
    ended_ = true;
    accomplished_ = true;
    cancelInvoke("GameTimer");
    {
        Settings::Transaction reward; // the rewards and the next level reach the store together
        if (!runnerLevels()) {
            SequentialObjectActivator::isActive = false;
            checkMissionReward();
            boolcomplete = true;
        } else {
            checkMissionReward();
        }
        raiseProgress();
    }
    show(Game_Elements.objectivePanel, false); // the end's banner takes its place
    show(Game_Elements.MissionAccomplishText, true);
    MissionAccomplishEvent.invoke();
    startSequence(completeDialogue());
}

// Opens the next level when the highest open one was played, never past the scene's last level.
void QV_GameManger::raiseProgress() {
    QV_HiddenData& profile = QV_HiddenData::instance;
    const bool runner = runnerLevels();
    const int open = runner ? profile.MissionRunner() : profile.Mission();
    // With index 4 played, 5 levels open and 10 playable, level 6 opens. Replaying index 1 changes
    // nothing because 5 is not 2, and at 10 open levels the count stops.
    if (open != profile.CurrentMission + 1 || open >= MissionCanPlay) return;
    if (runner)
        profile.setMissionRunner(open + 1);
    else
        profile.setMission(open + 1);
}

engine::Sequence QV_GameManger::completeDialogue() {
    if (!runnerLevels()) recordReviveTrigger(true);
    co_await engine::WaitForSeconds{kPanelDelay};
    if (AdsManager::instance) AdsManager::instance->ShowAdInterstitial();
    show(Game_Elements.MissionAccomplishText, false);
    show(Game_Elements.MissionAccomplish, true);
}

// Pays the reward as well as filling in the labels, so it must run once per mission; the ended_
// gate in MissionAccomplishd sees to that. A reward below 1 is not paid and its object is hidden.
void QV_GameManger::checkMissionReward() {
    const Mission_Data* mission = currentMission();
    if (!mission || !mission->isRewardBase) {
        show(Game_Elements.gameCompleteRewardCoinsObj, false);
        show(Game_Elements.gameCompleteRewardGemsObj, false);
        show(Game_Elements.DoubleYourReward, false);
        return;
    }
    QV_HiddenData& profile = QV_HiddenData::instance;
    if (mission->coinReward >= 1) {
        if (Game_Elements.MissionAccomplishReward)
            Game_Elements.MissionAccomplishReward->text = std::to_string(mission->coinReward);
        profile.addCoins(mission->coinReward);
    } else {
        show(Game_Elements.gameCompleteRewardCoinsObj, false);
    }
    if (mission->gemReward >= 1) {
        if (Game_Elements.MissionAccomplishGem) { // no gem label, no gems: the player is paid what is shown
            Game_Elements.MissionAccomplishGem->text = std::to_string(mission->gemReward);
            profile.addGems(mission->gemReward);
        }
    } else {
        show(Game_Elements.gameCompleteRewardGemsObj, false);
    }
}

void QV_GameManger::doubleTheReward() {
    show(Game_Elements.DoubleYourReward, false);
    const int i = QV_HiddenData::instance.CurrentMission;
    if (!accomplished_ || doubled_ || i < 0 || i >= static_cast<int>(Missions.size())) return;
    Mission_Data& mission = Missions[static_cast<size_t>(i)];
    if (!mission.isRewardBase) return;
    doubled_ = true;
    QV_HiddenData& profile = QV_HiddenData::instance;
    Settings::Transaction reward;
    if (mission.coinReward >= 1) {
        const int extra = mission.coinReward;
        mission.coinReward = doubled(mission.coinReward);
        if (Game_Elements.MissionAccomplishReward)
            Game_Elements.MissionAccomplishReward->text = std::to_string(mission.coinReward);
        profile.addCoins(extra);
    }
    if (mission.gemReward >= 1 && Game_Elements.MissionAccomplishGem) {
        const int extra = mission.gemReward;
        mission.gemReward = doubled(mission.gemReward);
        Game_Elements.MissionAccomplishGem->text = std::to_string(mission.gemReward);
        profile.addGems(extra);
    }
}

void QV_GameManger::DoubleRewardOffer() {
    QV_MangeMusic::playClick();
    // doubleTheReward repeats these checks, because the reward may be granted some time after the
    // offer was made.
    if (!accomplished_ || doubled_) return;
    RewardOffer::run(this, [this] { doubleTheReward(); });
}

// ------------------------------------------------------------------------------------------- revive

void QV_GameManger::PutBackAtCheckpoint(engine::Component* runner) {
    auto* revivable = dynamic_cast<CheckpointRunner*>(runner);
    if (!revivable) {
        engine::Log::warning("QV_GameManger: no runner to put back at its checkpoint");
        return;
    }
    if (engine::Ref<engine::Object> checkpoint = revivable->reviveCheckpoint())
        runner->transform().setPosition(checkpoint->transform().position());
    else if (startedRunner_ == runner)
        runner->transform().setPosition(runnerStart_);
    else
        engine::Log::warning("QV_GameManger: the runner has no checkpoint yet; it stays where it is");
    // A runner caught falling lands at the checkpoint standing, not at the speed of its fall.
    if (auto* body = runner->getComponent<engine::Rigidbody>(); body && !body->isKinematic())
        body->setVelocity(glm::vec3(0.0f));
    revivable->ResetMovementValues();
}

bool QV_GameManger::OfferRevive(const engine::Ref<engine::Object>& panel) {
    const auto up = [](const engine::Ref<engine::Object>& o) { return o && o->activeInHierarchy(); };
    if (ended_ || boolcomplete || failing_ || up(panel) || up(RevivePanel)) return false;
    show(panel, true);
    engine::Time::setTimeScale(0.0f);
    return true;
}

// The accepted revive: back to play at the last checkpoint, and a fail under way called off.
void QV_GameManger::reviveRunner() {
    engine::Time::setTimeScale(1.0f);
    show(RevivePanel, false);
    PutBackAtCheckpoint(player.get());
    callOffFail();
}

void QV_GameManger::callOffFail() {
    if (!failing_) return;
    failing_ = false;
    if (failRelay_) failRelay_->Cancel();
    failRelay_ = nullptr;
    show(EnableBloodObj, false);
}

void QV_GameManger::Revive() {
    const bool offered = RewardOffer::revive(
        this, [this] { DoRev(); }, [this] { reviveRunner(); });
    if (offered) return;
    engine::Log::warning("QV_GameManger: no ads service for the revive offer; the runner is revived at once");
    DoRev();
}

void QV_GameManger::DoRev() {
    // A grant can arrive late (with the reward of a later offer): it revives only an open offer.
    if (ended_ || (RevivePanel && !RevivePanel->activeInHierarchy())) return;
    reviveRunner();
    if (AdsManager::instance) AdsManager::instance->OnlYHideConfirm();
}

void QV_GameManger::NoRevive() {
    engine::Time::setTimeScale(1.0f);
    if (!ended_) failing_ = true; // the refusal is the fail: no zone offers again
}

// ------------------------------------------------------------------------------------------- leaving

void QV_GameManger::leaveTo(const std::string& scene, bool normalTime) {
    // The name is written before the loading screen is switched on, so it is in place for whatever
    // the screen does on activation.
    ReadyNextScene::NAME_Of_Scene = scene;
    if (normalTime) engine::Time::setTimeScale(1.0f);
    if (Game_Elements.LoadingScreen) {
        Game_Elements.LoadingScreen->setActive(true);
    } else {
        engine::Log::error("QV_GameManger on \"" + object().path() + "\": no loading screen; \"" + scene +
                           "\" is loaded directly");
        engine::SceneManager::loadSceneAsync(scene);
    }
}

void QV_GameManger::NextBtn() {
    QV_MangeMusic::playClick();
    QV_HiddenData& profile = QV_HiddenData::instance;
    const bool runner = runnerLevels();
    const int open = runner ? profile.MissionRunner() : profile.Mission();
    const bool last = profile.CurrentMission >= MissionCanPlay - 1;
    const bool allOpen = open >= MissionCanPlay;
    // Up to the last mission the index moves on by one while some level is still closed: with 10
    // playable, 5 open and index 3 played, index 4 follows. Otherwise a mission is drawn at
    // random.
    if (last || allOpen)
        profile.CurrentMission = engine::Random::range(0, MissionCanPlay - 1);
    else
        profile.CurrentMission += 1;
    if (!runner) SequentialObjectActivator::isActive = false;
    if (AdsManager::instance) AdsManager::instance->HideRectBanner();
    // Reloads the same scene, whose start reads the new index. The time scale is left alone
    // because start sets it to 1.
    leaveTo(engine::SceneManager::activeSceneName(), false);
}

void QV_GameManger::restart() {
    QV_MangeMusic::playClick();
    if (!runnerLevels()) SequentialObjectActivator::isActive = false;
    if (AdsManager::instance) AdsManager::instance->HideRectBanner();
    // CurrentMission is unchanged, so the reload brings the same mission back.
    leaveTo(engine::SceneManager::activeSceneName(), true);
}

void QV_GameManger::Go_GameMenu() {
    QV_MangeMusic::playClick();
    if (!runnerLevels()) SequentialObjectActivator::isActive = false;
    if (AdsManager::instance) {
        AdsManager::instance->HideRectBanner();
        AdsManager::instance->ShowAdInterstitial();
    }
    leaveTo(std::string(SceneName(GameMenu)), true);
}

// ------------------------------------------------------------------------------------------- pause, ads,
// volume

void QV_GameManger::gamePause() {
    if (RevivePanel && RevivePanel->activeInHierarchy()) return; // the revive offer holds the game already
    PlayPause::pause(Game_Elements.PauseMenu);
}

void QV_GameManger::resume() {
    PlayPause::resume(Game_Elements.PauseMenu);
}

void QV_GameManger::ShowInter_() {
    if (AdsManager::instance) AdsManager::instance->ShowAdInterstitial();
}

void QV_GameManger::HideBigB() {
    if (AdsManager::instance) AdsManager::instance->HideRectBanner();
}

void QV_GameManger::ApplyVolume(const engine::Ref<engine::Slider>& slider, float v) {
    if (!QV_MangeMusic::instance) return;
    // Set without notification, because a notified slider could call Game_Volume and store a value
    // that is only being shown.
    if (slider) slider->setValueWithoutNotify(v);
    if (QV_MangeMusic::instance->GamePlayMusic)
        if (auto* source = QV_MangeMusic::instance->GamePlayMusic->getComponent<engine::AudioSource>())
            source->volume = v;
}

float QV_GameManger::StoreVolume(float value) {
    const float v = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : kFullVolume;
    // Skips the write when the stored value is already the same. The key is tested first so that a
    // first setting is saved whatever a missing key reads as.
    if (!Settings::hasKey(StoredKeys::SetVolume) || Settings::getFloat(StoredKeys::SetVolume) != v)
        Settings::setFloat(StoredKeys::SetVolume, v);
    return v;
}

void QV_GameManger::Game_Volume(float value) {
    // With no music object the slider has no effect at all: the value is neither applied nor
    // stored.
    if (!QV_MangeMusic::instance) return;
    ApplyVolume(Volume, StoreVolume(value));
}
