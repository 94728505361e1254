#include "Scripts/MainMenu.h"

#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/StoredKeys.h"
#include "Scripts/ChangeAnimator.h"
#include "Scripts/UIManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Device.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/ui/Text.h"

ENGINE_COMPONENT(MainMenu);

using engine::Settings;

namespace {
// start() also stores this character as unlocked, so a new player's first choice is one they own.
constexpr int kDefaultCharacter = static_cast<int>(ModelIDs::repairer);
constexpr int kDefaultProgression = 2;
} // namespace

void MainMenu::fields(engine::Fields& f) {
    f("spawnLocation", spawnLocation);
    f("modelsToSpawn", modelsToSpawn);
    f("CharacterSelectionWindow", CharacterSelectionWindow);
    f("mainMenuWindow", mainMenuWindow);
    f("unlockButton", unlockButton);
    f("allModels", allModels);
    f("acknowledgementAnimator", acknowledgementAnimator);
    f("acknowledgementWindow", acknowledgementWindow);
    f("popUpMessage", popUpMessage);
    f("popUpMessage2", popUpMessage2);
    f("popUpMessage2Text", popUpMessage2Text);
    f("coinInfo", coinInfo);
    f("unlockInfo", unlockInfo);
    f("privacyPolicyUrl", privacyPolicyUrl);
}

void MainMenu::ops(engine::Ops& o) {
    o("ChangeToAmazon", &MainMenu::ChangeToAmazon);
    o("ChangeToBaseball", &MainMenu::ChangeToBaseball);
    o("ChangeToBioHaz", &MainMenu::ChangeToBioHaz);
    o("ChangeToBoxer", &MainMenu::ChangeToBoxer);
    o("ChangeToClown", &MainMenu::ChangeToClown);
    o("ChangeToFlatyBoss", &MainMenu::ChangeToFlatyBoss);
    o("ChangeToFootballer", &MainMenu::ChangeToFootballer);
    o("ChangeToGoalKeeper", &MainMenu::ChangeToGoalKeeper);
    o("ChangeToHero", &MainMenu::ChangeToHero);
    o("ChangeToHockey", &MainMenu::ChangeToHockey);
    o("ChangeToKarate", &MainMenu::ChangeToKarate);
    o("ChangeToRepairer", &MainMenu::ChangeToRepairer);
    o("ChangeToRoller", &MainMenu::ChangeToRoller);
    o("ChangeToSkater", &MainMenu::ChangeToSkater);
    o("ChangeToSkier", &MainMenu::ChangeToSkier);
    o("ChangeToTennis", &MainMenu::ChangeToTennis);
    o("ChangeToVolleyBall", &MainMenu::ChangeToVolleyBall);
    o("EnableCharacterSelectionWindow", &MainMenu::EnableCharacterSelectionWindow);
    o("GoBackToMainMenu", &MainMenu::GoBackToMainMenu);
    o("ToggleAcknowledgement", &MainMenu::ToggleAcknowledgement);
    o("Unlock", &MainMenu::Unlock);
    o("PopUpClose", &MainMenu::PopUpClose);
    o("AddGold", &MainMenu::AddGold);
    o("RemoveGold", &MainMenu::RemoveGold);
    o("LoadLevel", &MainMenu::LoadLevel);
    o("ResertLevelProgression", &MainMenu::ResertLevelProgression);
    o("QuitGame", &MainMenu::QuitGame);
    o("PP", &MainMenu::PP);
}

void MainMenu::awake() {
    if (!Instance) Instance = this;
}

// Reads the key table without a range check, so m has to be a declared ModelIDs value.
const char* MainMenu::keyOf(ModelIDs m) {
    return StoredKeys::raceCharacters[static_cast<size_t>(m)];
}

// Null when the roster is too short or the entry is absent, which Unlock() treats as a refusal.
ChangeAnimator* MainMenu::entry(ModelIDs m) const {
    const auto i = static_cast<size_t>(m);
    return i < allModels.size() ? allModels[i].get() : nullptr;
}

void MainMenu::setGoldLabel(int gold) {
    if (coinInfo) coinInfo->text = std::to_string(gold);
}

// Each default is written only when its key is absent, so a returning player's choice, unlocks,
// progress and gold survive.
void MainMenu::start() {
    startSequence(InitializeUI());
    if (!Settings::hasKey(StoredKeys::ChoosenCharacter))
        Settings::setInt(StoredKeys::ChoosenCharacter, kDefaultCharacter);
    // The repairer is roster entry 11, which InitializeUI() reaches only after eleven frame waits,
    // so this key is stored by then.
    if (!Settings::hasKey(keyOf(ModelIDs::repairer))) Settings::setString(keyOf(ModelIDs::repairer), "True");
    if (!Settings::hasKey(StoredKeys::LevelProgression))
        Settings::setInt(StoredKeys::LevelProgression, kDefaultProgression);
    if (!Settings::hasKey(StoredKeys::Gold)) Settings::setInt(StoredKeys::Gold, 0);
    showOnPedestal(modelIndex(Settings::getInt(StoredKeys::ChoosenCharacter, 0)));
}

engine::Sequence MainMenu::InitializeUI() {
    setGoldLabel(Settings::getInt(StoredKeys::Gold, 0));
    engine::setActiveIfPresent(unlockButton, false);
    // One roster entry a frame.
    for (size_t i = 0; i < allModels.size(); ++i) {
        if (i > 0) co_await engine::NextFrame{};
        ChangeAnimator* e = allModels[i].get();
        if (!e) continue;
        // The object's name serves as the key and has to equal keyOf() for that character, which
        // is what Unlock() writes; under another name a bought character would not be found here.
        if (Settings::getString(e->object().name) == "True")
            e->AlreadyUnlocked();
        else
            e->LockThisCharacter();
    }
}

// With 17 models in place, 16 passes, while 17 or -1 gives 0. An empty list gives 0 as well, so
// showOnPedestal() checks the index again.
int MainMenu::modelIndex(int number) const {
    const int count = static_cast<int>(modelsToSpawn.size());
    if (number >= 0 && number < count && modelsToSpawn[static_cast<size_t>(number)]) return number;
    engine::Log::warning(std::string("MainMenu: there is no model of character ")
                             .append(std::to_string(number))
                             .append("; the first model is shown"));
    return 0;
}

void MainMenu::showOnPedestal(int index) {
    if (!spawnLocation) return;
    // The old model goes before the new index is checked, so a character without a model leaves
    // the pedestal without a new one.
    if (engine::Object* shown = spawnLocation->child(0)) engine::Object::destroy(shown);
    if (index < 0 || index >= static_cast<int>(modelsToSpawn.size()) ||
        !modelsToSpawn[static_cast<size_t>(index)])
        return;
    engine::Object* model = modelsToSpawn[static_cast<size_t>(index)]->instantiate(spawnLocation.get());
    // The new model goes first, where the next change looks for the model on show.
    model->setSiblingIndex(0);
    if (auto* look = model->getComponent<ChangeAnimator>()) look->setUp();
    if (auto* animator = model->getComponentInChildren<engine::Animator>(true))
        animator->setTrigger("Selected");
}

// A character looked at for the first time has no key yet: it is recorded as "False" and offered
// for purchase. Looking at a locked one leaves the stored choice alone, so the last owned
// character stays chosen.
void MainMenu::select(ModelIDs m) {
    currentlySelectedModel = m;
    showOnPedestal(modelIndex(static_cast<int>(m)));
    const char* key = keyOf(m);
    if (!Settings::hasKey(key)) {
        Settings::setString(key, "False");
        engine::setActiveIfPresent(unlockButton, true);
    } else if (Settings::getString(key) == "True") {
        Settings::setInt(StoredKeys::ChoosenCharacter, static_cast<int>(m));
        engine::setActiveIfPresent(unlockButton, false);
    } else {
        engine::setActiveIfPresent(unlockButton, true);
    }
}

void MainMenu::EnableCharacterSelectionWindow() {
    if (mainMenuWindow) mainMenuWindow->setTrigger("MoveOut");
    if (CharacterSelectionWindow) CharacterSelectionWindow->setTrigger("MoveIn");
    // Returns to the stored choice, replacing a locked character that was only being looked at.
    showOnPedestal(modelIndex(Settings::getInt(StoredKeys::ChoosenCharacter, 0)));
}

void MainMenu::GoBackToMainMenu() {
    if (mainMenuWindow) mainMenuWindow->setTrigger("MoveIn");
    if (CharacterSelectionWindow) CharacterSelectionWindow->setTrigger("MoveOut");
}

// The window's active state decides: open means cancel, closed means ask. The unlock button is
// hidden while the question is up and comes back on cancel.
void MainMenu::ToggleAcknowledgement() {
    engine::setActiveIfPresent(unlockButton, false);
    if (acknowledgementWindow && acknowledgementWindow->activeSelf()) {
        startSequence(DisableWindow(acknowledgementWindow, kWindowCloseDelay));
        engine::setActiveIfPresent(unlockButton, true);
        return;
    }
    engine::setActiveIfPresent(acknowledgementWindow, true);
    if (acknowledgementAnimator) acknowledgementAnimator->setTrigger("In");
    const auto i = static_cast<size_t>(currentlySelectedModel);
    const std::string name = i < modelsToSpawn.size() && modelsToSpawn[i] ? modelsToSpawn[i]->name() : "";
    // A model named "Boxer" gives "Unlock Boxer?".
    if (unlockInfo) unlockInfo->text = std::string("Unlock ").append(name).append("?");
}

void MainMenu::Unlock() {
    engine::setActiveIfPresent(unlockButton, false);
    startSequence(DisableWindow(acknowledgementWindow, kWindowCloseDelay));
    const ModelIDs m = currentlySelectedModel;
    ChangeAnimator* e = entry(m);
    const int price = e ? e->costToUnlock : 0;
    if (e && Settings::getInt(StoredKeys::Gold, 0) >= price) {
        Settings::Transaction purchase; // the character and its gold reach the store together
        Settings::setString(keyOf(m), "True");
        e->UnlockThisCharacter();
        RemoveGold(price);
        Settings::setInt(StoredKeys::ChoosenCharacter, static_cast<int>(m));
        if (popUpMessage2Text) popUpMessage2Text->text = std::string(kUnlockedTexts[static_cast<size_t>(m)]);
        engine::setActiveIfPresent(popUpMessage2, true);
        if (popUpMessage2)
            if (auto* animator = popUpMessage2->getComponent<engine::Animator>()) animator->setTrigger("In");
    } else {
        engine::setActiveIfPresent(popUpMessage, true);
        if (popUpMessage)
            if (auto* animator = popUpMessage->getComponent<engine::Animator>()) animator->setTrigger("In");
        engine::setActiveIfPresent(unlockButton, true);
    }
    invoke("PopUpClose", kPopUpTime);
}

void MainMenu::PopUpClose() {
    if (popUpMessage && popUpMessage->activeSelf())
        startSequence(DisableWindow(popUpMessage, kWindowCloseDelay));
    else if (popUpMessage2 && popUpMessage2->activeSelf())
        startSequence(DisableWindow(popUpMessage2, kWindowCloseDelay));
}

// The stored balance and the label are set from the same result, so the screen shows what was
// saved.
void MainMenu::AddGold(int amount) {
    const int gold = QV_HiddenData::addToBalance(Settings::getInt(StoredKeys::Gold, 0), amount);
    Settings::setInt(StoredKeys::Gold, gold);
    setGoldLabel(gold);
}

// RemoveGold(300) is AddGold(-300), so spending also goes through addToBalance() and updates the
// label.
void MainMenu::RemoveGold(int amount) {
    AddGold(-amount);
}

void MainMenu::LoadLevel() {
    const int progression = Settings::getInt(StoredKeys::LevelProgression, kDefaultProgression);
    engine::Log::info(std::to_string(progression));
    engine::SceneManager::loadScene(UIManager::courseBuildIndex(progression));
}

void MainMenu::ResertLevelProgression() {
    Settings::setInt(StoredKeys::LevelProgression, 1);
}

void MainMenu::QuitGame() {
    engine::Device::quit();
}

void MainMenu::PP() {
    engine::Device::openURL(privacyPolicyUrl);
}

// The window is taken by value because a reference parameter could dangle while the sequence waits
// after its caller has returned. It is checked again after the wait, as the object may be
// destroyed meanwhile. The delay leaves the "Out" animation time before the window is hidden.
engine::Sequence MainMenu::DisableWindow(engine::Ref<engine::Object> window, float delay) {
    if (!window) co_return;
    if (auto* animator = window->getComponent<engine::Animator>()) animator->setTrigger("Out");
    co_await engine::WaitForSeconds{delay};
    if (window) window->setActive(false);
}
