#pragma once
#include "QV_AllData/AdUnlocks.h"
#include "QV_AllData/Scenes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class InputField;
class Object;
class Text;
} // namespace engine

// The main menu: the first-run name and avatar, sound, the exit dialogue on the back key, the
// showcase model (in place, or aside while a panel covers it), the four ad-earned offers with their
// counters, the 100-coin offer, and play (loading picture, then the next scene after Timer s).
class QV_GameMenu : public engine::Behaviour {
public:
    static inline engine::Ref<QV_GameMenu> instance; // the latest menu created

    static constexpr int MaxCharacters = 20;
    static constexpr int MinCharacters = 1;

    Scenes NextScene = Scenes::QV_SelectPlayers;
    float Timer = 3.0f;

    engine::Ref<engine::Object> SettingDialogue, ExitDialogue, Shop, LoadingScreen;
    engine::Ref<engine::Object> Remove_Ad_Pannel, Player_Pannel, Level_Pannel, EveryThing_Pannel;
    engine::Ref<engine::Object> soundOnBtn;  // shown while sound is off
    engine::Ref<engine::Object> soundOffBtn; // shown while sound is on

    engine::Ref<engine::Object> Ambulance;     // the showcase model
    glm::vec3 positionValue1{0.0f};            // in place (world position)
    glm::vec3 positionValue2{0.0f};            // aside
    engine::Ref<engine::Object> ShowcaseGroup; // the 3D group around the model, scaled to zero on play

    engine::Ref<engine::InputField> nameInputField;
    engine::Ref<engine::Object> EnterYourName;
    engine::Ref<engine::Object> PleaseEnterYourNameText;
    std::vector<engine::Ref<engine::Object>> CHaracterImages; // avatar pictures 0 to 5
    engine::Ref<engine::Text> MyName;
    engine::Ref<engine::Button> PlayerIAP;
    engine::Ref<engine::Object> FakeRemoveAd_; // first-run offer panel

    engine::Ref<engine::Text> Remove_Text, Plyers_Text, levels_Text, All_Text;
    engine::Ref<engine::Text> Remove_Textfake, Plyers_Textfake, levels_Textfake, All_Textfake;

    engine::Ref<engine::Object> InAppRemove_, InAppPlAYER, InAppLevels; // offer pictures
    engine::Ref<engine::Button> ButtonRemoveAd;

    bool playon = false;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void awake() override;
    void start() override;
    void update() override;

    // First run.
    void CharacterNum(int avatar);
    void SaveName();
    void RewaredGranterOpenNamePanel();
    void SpinBackOneTime();
    void DailyRewardBackButtonOneTime();
    void FinishOneTime();

    // Sound and other buttons.
    void soundOn();
    void soundOff();
    void playBtnSound();
    void openLink(const std::string& url);
    void DialogueOpen(engine::Object* panel);
    void Exit();
    void PlayBtn();

    // Showcase.
    void SetRotation1();
    void SetRotation2();
    void SetSherpPosition1();
    void SetSherpPosition2();
    void hideambulance();

    // Ad-earned offers and their grants.
    void Remove_Ads();
    void UnLockAllPlayer();
    void UnLocKAllLevels();
    void UnLockEverything();
    void HundredCoins();
    void ShowIntAd();
    void Check_Remove_Ads();
    void Check_UN_ALL_Players();
    void Check_un_levels();
    void CheckAll();
    static void Hund100();

private:
    void checkSound();
    void showNameAndAvatar();
    void halveGameplaySound();
    void enternamefa();
    void DesBig();
    void GoingtoPlayerSelection();
    void offer(AdUnlocks::Unlock unlock);
    // A grant may arrive after the menu is gone (the ads service keeps unfinished grants until the
    // next earned reward): what is stored is granted all the same, the menu's pictures only if it exists.
    static void grant(AdUnlocks::Unlock unlock, QV_GameMenu* menu);
};
