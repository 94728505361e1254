#include "QV_AllData/QV_GameMenu.h"

#include "AdPkg/AdsManager.h"
#include "AdPkg/RewardOffer.h"
#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/QV_MangeMusic.h"
#include "QV_AllData/StoredKeys.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Device.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

ENGINE_COMPONENT(QV_GameMenu);

using engine::Settings;
using Unlock = AdUnlocks::Unlock;

namespace {
// Shown on every counted ad, including those that do not yet complete an unlock.
constexpr const char* kCounterRewardText = "Reward Granted ! Ads Value Increment";

// A label that is not set is skipped, so a menu can leave out either of the two texts for a
// counter.
void showText(const engine::Ref<engine::Text>& label, int value) {
    if (label) label->text = std::to_string(value);
}

// Can return null, so callers test the result before using it.
AdsManager* ads() {
    return AdsManager::instance.get();
}
} // namespace

void QV_GameMenu::fields(engine::Fields& f) {
    f("NextScene", NextScene);
    f("Timer", Timer);
    f("SettingDialogue", SettingDialogue);
    f("ExitDialogue", ExitDialogue);
    f("Shop", Shop);
    f("LoadingScreen", LoadingScreen);
    f("Remove_Ad_Pannel", Remove_Ad_Pannel);
    f("Player_Pannel", Player_Pannel);
    f("Level_Pannel", Level_Pannel);
    f("EveryThing_Pannel", EveryThing_Pannel);
    f("soundOnBtn", soundOnBtn);
    f("soundOffBtn", soundOffBtn);
    f("Ambulance", Ambulance);
    f("positionValue1", positionValue1);
    f("positionValue2", positionValue2);
    f("ShowcaseGroup", ShowcaseGroup);
    f("nameInputField", nameInputField);
    f("EnterYourName", EnterYourName);
    f("PleaseEnterYourNameText", PleaseEnterYourNameText);
    f("CHaracterImages", CHaracterImages);
    f("MyName", MyName);
    f("PlayerIAP", PlayerIAP);
    f("FakeRemoveAd_", FakeRemoveAd_);
    f("Remove_Text", Remove_Text);
    f("Plyers_Text", Plyers_Text);
    f("levels_Text", levels_Text);
    f("All_Text", All_Text);
    f("Remove_Textfake", Remove_Textfake);
    f("Plyers_Textfake", Plyers_Textfake);
    f("levels_Textfake", levels_Textfake);
    f("All_Textfake", All_Textfake);
    f("InAppRemove_", InAppRemove_);
    f("InAppPlAYER", InAppPlAYER);
    f("InAppLevels", InAppLevels);
    f("ButtonRemoveAd", ButtonRemoveAd);
}

// The names given to invoke in this class (enternamefa, DesBig, GoingtoPlayerSelection) are also
// registered here; keep both spellings the same when renaming one.
void QV_GameMenu::ops(engine::Ops& o) {
    o("CharacterNum", &QV_GameMenu::CharacterNum);
    o("SaveName", &QV_GameMenu::SaveName);
    o("RewaredGranterOpenNamePanel", &QV_GameMenu::RewaredGranterOpenNamePanel);
    o("SpinBackOneTime", &QV_GameMenu::SpinBackOneTime);
    o("DailyRewardBackButtonOneTime", &QV_GameMenu::DailyRewardBackButtonOneTime);
    o("FinishOneTime", &QV_GameMenu::FinishOneTime);
    o("soundOn", &QV_GameMenu::soundOn);
    o("soundOff", &QV_GameMenu::soundOff);
    o("playBtnSound", &QV_GameMenu::playBtnSound);
    o("openLink", &QV_GameMenu::openLink);
    o("DialogueOpen", &QV_GameMenu::DialogueOpen);
    o("Exit", &QV_GameMenu::Exit);
    o("PlayBtn", &QV_GameMenu::PlayBtn);
    o("SetRotation1", &QV_GameMenu::SetRotation1);
    o("SetRotation2", &QV_GameMenu::SetRotation2);
    o("SetSherpPosition1", &QV_GameMenu::SetSherpPosition1);
    o("SetSherpPosition2", &QV_GameMenu::SetSherpPosition2);
    o("hideambulance", &QV_GameMenu::hideambulance);
    o("Remove_Ads", &QV_GameMenu::Remove_Ads);
    o("UnLockAllPlayer", &QV_GameMenu::UnLockAllPlayer);
    o("UnLocKAllLevels", &QV_GameMenu::UnLocKAllLevels);
    o("UnLockEverything", &QV_GameMenu::UnLockEverything);
    o("HundredCoins", &QV_GameMenu::HundredCoins);
    o("ShowIntAd", &QV_GameMenu::ShowIntAd);
    o("Check_Remove_Ads", &QV_GameMenu::Check_Remove_Ads);
    o("Check_UN_ALL_Players", &QV_GameMenu::Check_UN_ALL_Players);
    o("Check_un_levels", &QV_GameMenu::Check_un_levels);
    o("CheckAll", &QV_GameMenu::CheckAll);
    o("enternamefa", &QV_GameMenu::enternamefa);
    o("DesBig", &QV_GameMenu::DesBig);
    o("GoingtoPlayerSelection", &QV_GameMenu::GoingtoPlayerSelection);
}

void QV_GameMenu::awake() {
    instance = this;
}

void QV_GameMenu::start() {
    engine::Time::setTimeScale(1.0f);
    halveGameplaySound();
    // Written only while it is missing or 0, so any other stored value is kept.
    if (Settings::getInt(StoredKeys::appop, 0) == 0) Settings::setInt(StoredKeys::appop, 1);
    // The array holds pointers to the members, so the loop works on the panel references
    // themselves without copying them.
    for (auto* panel : {&SettingDialogue, &ExitDialogue, &Shop, &LoadingScreen, &Remove_Ad_Pannel,
                        &Player_Pannel, &Level_Pannel, &EveryThing_Pannel})
        engine::setActiveIfPresent(*panel, false);
    // This goes through soundOn or soundOff, which also store the setting and play the click, so a
    // menu start does both as well.
    checkSound();
    // Until the first run is finished, the name and avatar stay hidden; SaveName shows them itself
    // once a name is accepted.
    if (Settings::getInt(StoredKeys::oneTime, 0) != 0) showNameAndAvatar();
    if (QV_MangeMusic::instance) QV_MangeMusic::instance->playGameMenuMusic();
    if (PlayerIAP && AdUnlocks::complete(Unlock::AllCharacters)) PlayerIAP->interactable = false;
    halveGameplaySound();
    engine::analytics::Analytics::logEvent("MainMenu");
}

void QV_GameMenu::update() {
    // The back key (Escape on a desktop) keeps the exit dialogue open while it is held.
    if (engine::Input::getKey(engine::KeyCode::Escape)) engine::setActiveIfPresent(ExitDialogue, true);

    // Each count is read once per frame and written to two labels, so a pair always shows the same
    // number.
    const int removeAds = AdUnlocks::count(Unlock::RemoveAds);
    const int players = AdUnlocks::count(Unlock::AllCharacters);
    const int levels = AdUnlocks::count(Unlock::AllLevels);
    const int all = AdUnlocks::count(Unlock::Everything);
    showText(Remove_Text, removeAds);
    showText(Remove_Textfake, removeAds);
    showText(Plyers_Text, players);
    showText(Plyers_Textfake, players);
    showText(levels_Text, levels);
    showText(levels_Textfake, levels);
    showText(All_Text, all);
    showText(All_Textfake, all);
}

// Sets a fixed volume of 0.5 instead of multiplying, so the two calls in start still leave it at
// 0.5 and not 0.25. Nothing happens when the object or its audio source is absent.
void QV_GameMenu::halveGameplaySound() {
    if (engine::Object* sound = engine::Object::find("GameplaySound"))
        if (auto* source = sound->getComponent<engine::AudioSource>()) source->volume = 0.5f;
}

// ---- First run ----

void QV_GameMenu::CharacterNum(int avatar) {
    // Stored at once, before any name is saved; showNameAndAvatar later uses it as an index into
    // CHaracterImages.
    Settings::setInt(StoredKeys::Character, avatar);
}

// Accepts a name of at least MinCharacters, measured as the string's size in bytes. A shorter one
// stores nothing and leaves the entry panel and oneTime as they were, so the player can try again.
void QV_GameMenu::SaveName() {
    if (!nameInputField) {
        engine::Log::error("QV_GameMenu: nameInputField is not set; the name cannot be saved");
        return;
    }
    const std::string name = nameInputField->text();
    if (static_cast<int>(name.size()) < MinCharacters) {
        engine::setActiveIfPresent(PleaseEnterYourNameText, true);
        // The hint hides itself after three seconds through enternamefa.
        invoke("enternamefa", 3.0f);
        return;
    }
    // Must come before showNameAndAvatar, which reads the name back from the settings and not from
    // the input field.
    Settings::setString(StoredKeys::PlayerName, name);
    engine::setActiveIfPresent(EnterYourName, false);
    showNameAndAvatar();
    Settings::setInt(StoredKeys::oneTime, 1);
}

void QV_GameMenu::enternamefa() {
    engine::setActiveIfPresent(PleaseEnterYourNameText, false);
}

// Only turns an image on; it hides none. With six images, a stored 2 shows CHaracterImages[2],
// while a negative value or 6 and above shows none. A shorter list is covered by the size check.
void QV_GameMenu::showNameAndAvatar() {
    if (MyName) MyName->text = Settings::getString(StoredKeys::PlayerName);
    const int avatar = Settings::getInt(StoredKeys::Character, 0);
    for (int i = 0; i < 6 && i < static_cast<int>(CHaracterImages.size()); ++i)
        if (i == avatar) engine::setActiveIfPresent(CHaracterImages[i], true);
}

void QV_GameMenu::RewaredGranterOpenNamePanel() {
    if (Settings::getInt(StoredKeys::oneTime, 0) == 0) engine::setActiveIfPresent(EnterYourName, true);
}

// On a first run the back button leads to the FakeRemoveAd_ panel; afterwards it just hides the
// rectangular banner.
void QV_GameMenu::SpinBackOneTime() {
    if (Settings::getInt(StoredKeys::oneTime, 0) == 0)
        engine::setActiveIfPresent(FakeRemoveAd_, true);
    else
        SetSherpPosition1();
}

void QV_GameMenu::DailyRewardBackButtonOneTime() {
    if (Settings::getInt(StoredKeys::oneTime, 0) != 0) SetSherpPosition1();
}

// Ends the first run without touching the stored name or avatar. From then on
// RewaredGranterOpenNamePanel no longer opens the name panel.
void QV_GameMenu::FinishOneTime() {
    Settings::setInt(StoredKeys::oneTime, 1);
    SetSherpPosition1();
}

// ---- Sound and other buttons ----

void QV_GameMenu::checkSound() {
    // A missing setting counts as on, and soundOn then stores it. A stored value other than "on"
    // or "off" changes neither the volume nor the buttons.
    if (!Settings::hasKey(StoredKeys::sound)) {
        soundOn();
        return;
    }
    const std::string sound = Settings::getString(StoredKeys::sound);
    if (sound == "on")
        soundOn();
    else if (sound == "off")
        soundOff();
}

// soundOffBtn is visible while sound is on and soundOnBtn while it is off, so the pair acts as one
// toggle. The volume is raised before the click is played.
void QV_GameMenu::soundOn() {
    engine::AudioListener::setVolume(1.0f);
    engine::setActiveIfPresent(soundOffBtn, true);
    engine::setActiveIfPresent(soundOnBtn, false);
    Settings::setString(StoredKeys::sound, "on");
    QV_MangeMusic::playClick();
}

// Mutes at the listener, so the sources keep their own volumes, such as the 0.5 set in
// halveGameplaySound, for when sound returns.
void QV_GameMenu::soundOff() {
    engine::AudioListener::setVolume(0.0f);
    engine::setActiveIfPresent(soundOffBtn, false);
    engine::setActiveIfPresent(soundOnBtn, true);
    Settings::setString(StoredKeys::sound, "off");
    QV_MangeMusic::playClick();
}

void QV_GameMenu::playBtnSound() {
    QV_MangeMusic::playClick();
}

void QV_GameMenu::openLink(const std::string& url) {
    QV_MangeMusic::playClick();
    engine::Device::openURL(url); // refuses anything but http and https addresses
}

void QV_GameMenu::DialogueOpen(engine::Object* panel) {
    QV_MangeMusic::playClick();
    if (panel)
        panel->setActive(true);
    else
        engine::Log::warning("QV_GameMenu.DialogueOpen: the button names no panel");
}

void QV_GameMenu::Exit() {
    engine::Device::quit();
    engine::Log::info("Your Are Exit....");
}

void QV_GameMenu::PlayBtn() {
    playon = true;
    if (ShowcaseGroup) ShowcaseGroup->transform().setLocalScale(glm::vec3(0.0f));
    engine::setActiveIfPresent(LoadingScreen, true);
    SetSherpPosition2();
    invoke("GoingtoPlayerSelection", Timer);
    invoke("DesBig", Timer - 0.5f);
}

void QV_GameMenu::DesBig() {
    SetSherpPosition1();
}

void QV_GameMenu::GoingtoPlayerSelection() {
    // Puts the showcase choice back to 0, so the next hideambulance that reads it takes the first
    // position with the banner hidden.
    Settings::setInt(StoredKeys::onamb, 0);
    engine::SceneManager::loadSceneAsync(std::string(SceneName(NextScene)));
}

// ---- Showcase ----

void QV_GameMenu::SetRotation1() {
    SetSherpPosition1();
    // Moves the object without turning it; the banner is hidden for this position and shown for
    // the one in SetRotation2.
    if (Ambulance) Ambulance->transform().setPosition(positionValue1);
}

void QV_GameMenu::SetRotation2() {
    SetSherpPosition2();
    if (Ambulance) Ambulance->transform().setPosition(positionValue2);
}

// Affects only the rectangular banner and moves nothing; SetSherpPosition2 is its counterpart that
// shows it.
void QV_GameMenu::SetSherpPosition1() {
    if (ads()) ads()->HideRectBanner();
}

void QV_GameMenu::SetSherpPosition2() {
    if (ads()) ads()->ShowRectBanner();
}

// Restores the showcase from the stored onamb: 0 or missing gives the first position, 1 the
// second, and other values leave everything as it is.
void QV_GameMenu::hideambulance() {
    if (playon) return;
    switch (Settings::getInt(StoredKeys::onamb, 0)) {
    case 0:
        SetRotation1();
        SetSherpPosition1();
        break;
    case 1:
        SetRotation2();
        SetSherpPosition2();
        break;
    default:
        break;
    }
}

// ---- Ad-earned offers ----

void QV_GameMenu::Remove_Ads() {
    offer(Unlock::RemoveAds);
}
void QV_GameMenu::UnLockAllPlayer() {
    offer(Unlock::AllCharacters);
}
void QV_GameMenu::UnLocKAllLevels() {
    offer(Unlock::AllLevels);
}
void QV_GameMenu::UnLockEverything() {
    offer(Unlock::Everything);
}

void QV_GameMenu::offer(Unlock unlock) {
    if (!AdUnlocks::complete(unlock)) {
        RewardOffer::run([menu = engine::Ref<QV_GameMenu>(this), unlock] { grant(unlock, menu.get()); });
        return;
    }
    // Complete already: the unlock is applied again, without an ad.
    Settings::Transaction unlocks;
    switch (unlock) {
    case Unlock::RemoveAds:
        AdUnlocks::removeAds();
        break;
    case Unlock::AllCharacters:
        AdUnlocks::unlockAllCharacters();
        break;
    case Unlock::AllLevels:
        AdUnlocks::unlockAllLevels();
        break;
    case Unlock::Everything:
        AdUnlocks::unlockAllLevels();
        QV_HiddenData::instance.setCheckAd(1);
        AdUnlocks::unlockAllCharacters();
        break;
    }
}

// Like the three functions after it, this changes state: it goes straight to grant without running
// an ad, so every call adds one to the counter.
void QV_GameMenu::Check_Remove_Ads() {
    grant(Unlock::RemoveAds, this);
}
void QV_GameMenu::Check_UN_ALL_Players() {
    grant(Unlock::AllCharacters, this);
}
void QV_GameMenu::Check_un_levels() {
    grant(Unlock::AllLevels, this);
}
void QV_GameMenu::CheckAll() {
    grant(Unlock::Everything, this);
}

void QV_GameMenu::grant(Unlock unlock, QV_GameMenu* menu) {
    Settings::Transaction reward; // the counter and its unlock reach the store together
    const int n = AdUnlocks::addOne(unlock);
    RewardOffer::showReward(kCounterRewardText);
    if (n < AdUnlocks::threshold(unlock)) return;
    switch (unlock) {
    case Unlock::RemoveAds:
        AdUnlocks::removeAds();
        if (menu) {
            engine::setActiveIfPresent(menu->InAppRemove_, false);
            if (menu->ButtonRemoveAd) menu->ButtonRemoveAd->interactable = false;
        }
        break;
    case Unlock::AllCharacters:
        AdUnlocks::unlockAllCharacters();
        if (menu) engine::setActiveIfPresent(menu->InAppPlAYER, false);
        break;
    case Unlock::AllLevels:
        AdUnlocks::unlockAllLevels();
        if (menu) engine::setActiveIfPresent(menu->InAppLevels, false);
        break;
    case Unlock::Everything:
        // "RemoveAds" is left out: its counter is complete now, so the next remove-ads press stores it.
        AdUnlocks::completeOtherCounters();
        AdUnlocks::unlockAllLevels();
        QV_HiddenData::instance.setCheckAd(1);
        AdUnlocks::unlockAllCharacters();
        QV_HiddenData::instance.setCoins(5000);
        break;
    }
}

void QV_GameMenu::HundredCoins() {
    // The reward function uses no menu member, so it needs no reference to this object, unlike the
    // callback in offer.
    RewardOffer::run(&QV_GameMenu::Hund100, false);
}

void QV_GameMenu::Hund100() {
    // The amount in this text is written by hand; change it together with the number passed to
    // addCoins.
    RewardOffer::showReward("Reward Granted ! Get 100 Coins");
    QV_HiddenData::instance.addCoins(100);
}

void QV_GameMenu::ShowIntAd() {
    if (ads()) ads()->ShowAdInterstitial();
}
