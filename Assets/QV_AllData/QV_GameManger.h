#pragma once
#include "QV_AllData/Game_Arrtitributes.h"
#include "QV_AllData/Mission_Data.h"
#include "QV_AllData/Scenes.h"

#include "engine/core/Behaviour.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class Object;
class Slider;
class Text;
} // namespace engine

class CallMissionFail;
class CheckpointRunner;

// The manager of a mission play scene (and of the runner-levels scene, stored "Mode" 3). It shows
// the chosen mission's content and destroys the others, arms a time-based mission's countdown, shows
// the objective and the level number, offers a revive when the runner touches a fail zone, runs the
// fail and accomplish flows with their panels and interstitials, credits the mission's rewards,
// unlocks the next level and serves the next, restart, menu and pause buttons.
//
// A mission ends once: after the accomplish, a fail zone, the countdown or a second finish do
// nothing; after a lose, the finish does nothing.
//
// One fail, one offer: a fail zone offers the revive only while the mission is open and no offer or
// fail is under way. Refusing it (or a fail relay switching on) starts the fail: from then on no zone
// offers again and the finish pays nothing; an accepted revive calls the pending fail off.
class QV_GameManger : public engine::Behaviour {
public:
    static inline engine::Ref<QV_GameManger> instance; // the latest created

    Scenes BackScene = Scenes::QV_MissionSelectionData; // not read
    Scenes GameMenu = Scenes::QV_GameMenu;              // the menu that Go_GameMenu hands over to
    std::vector<engine::Ref<engine::Object>> players;   // runner-level characters by chosen character
    int MissionCanPlay = 6;                             // missions (or runner levels) that can be played
    std::vector<Mission_Data> Missions;
    Game_Arrtitributes Game_Elements;
    engine::BoundEvent MissionStartEvent;
    engine::BoundEvent MissionLoseEvent;
    engine::BoundEvent MissionAccomplishEvent;
    int m = 0; // the mission forced when CustomMission is set
    bool isTimerEnabled = false;
    bool TimerPaused = false; // while set the countdown does not tick
    float MissionTime = 0.0f; // seconds left on the countdown
    engine::Ref<engine::Text> LevelNo;
    bool CustomMission = false;
    engine::Ref<engine::Object> RevivePanel;
    bool boolcomplete = false; // the mission is accomplished (mission branch)
    engine::Ref<engine::Object> GAMEOVERCUBE;
    engine::Ref<engine::Object> EnableBloodObj;
    engine::Ref<engine::Slider> Volume;
    engine::Ref<engine::Component> player; // the runner (a CheckpointRunner): found at start, or the
                                           // chosen character's in the runner levels

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void awake() override;
    void start() override;

    // Flows.
    void MissionAccomplishd();
    void DoMissionFail();
    void EnableBlood();
    // A fail relay switched on: the blood overlay, and the fail under way until the relay's fail
    // runs or a revive calls it off.
    void BeginFail(CallMissionFail& relay);
    void GameTimer();
    void StartTimer(); // the scene's start control: the countdown ticks once a second from now
    void GameObjective();

    // Revive offer.
    // A fail zone touched: the panel shown and the game held (time scale 0), unless the mission is over,
    // a fail is under way or an offer is open already. True when the offer was made.
    bool OfferRevive(const engine::Ref<engine::Object>& panel);
    void Revive();
    void NoRevive();
    void DoRev();

    // Buttons.
    void NextBtn();
    void restart();
    void Go_GameMenu();
    void gamePause();
    void resume();
    void doubleTheReward();
    void DoubleRewardOffer(); // the double-reward button: a rewarded ad, then doubleTheReward
    void ShowInter_();
    void HideBigB();
    void Game_Volume(float value);

    // The mission record being played; null when the scene has none.
    const Mission_Data* currentMission() const;
    bool runnerLevels() const; // stored "Mode" 3
    bool missionOver() const { return ended_; }
    bool failing() const { return failing_; }
    const std::string& timerText() const { return time_; }

    // Puts a runner back at its last checkpoint (or, before any, where the mission found it) and
    // resets its movement. The manager's revive and the fail zone's own revive both go through here.
    void PutBackAtCheckpoint(engine::Component* runner);
    // The stored gameplay volume; full volume when nothing was stored yet.
    static float StoredVolume();
    // The gameplay music and a volume slider at v (the store untouched); and the slider's value kept,
    // written only when it changed. Both play managers share them.
    static void ApplyVolume(const engine::Ref<engine::Slider>& slider, float v);
    static float StoreVolume(float value);

private:
    // The countdown as "mm:ss" on its label.
    void showTime();
    int validMission(int index) const;
    void showOnlyCurrentMission();
    void checkMissionReward();
    void raiseProgress();
    void recordReviveTrigger(bool hide);
    void rememberRunnerStart();
    void leaveTo(const std::string& scene, bool normalTime);
    void lose();
    void reviveRunner();
    void callOffFail();
    engine::Sequence failedDialogue();
    engine::Sequence completeDialogue();

    int minutes_ = 0;
    int seconds_ = 0;
    std::string time_;
    int val_ = 1;
    bool ended_ = false;
    bool accomplished_ = false;
    bool doubled_ = false;
    bool failing_ = false; // a refused offer or a fail relay: the fail is under way
    engine::Ref<CallMissionFail> failRelay_;
    engine::Ref<engine::Component> startedRunner_; // the runner whose start position is kept
    glm::vec3 runnerStart_{0.0f};
};
