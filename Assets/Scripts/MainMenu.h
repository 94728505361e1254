#pragma once
#include "Scripts/ModelIDs.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Text;
} // namespace engine
class ChangeAnimator;

// The race menu (build index 0 of the race build): a main window with the start of the next course, a
// reset of the course progress, the privacy policy and quit; a character window with the roster of
// seventeen characters, unlocked one by one with the race gold after a confirmation; and a pedestal that
// shows the character looked at. The chosen character, the progress and the gold are stored settings
// that the courses read.
class MainMenu : public engine::Behaviour {
public:
    static inline engine::Ref<MainMenu> Instance; // the first live one
    static constexpr float kWindowCloseDelay = 0.2f;
    static constexpr float kPopUpTime = 2.0f;

    engine::Ref<engine::Object> spawnLocation; // the pedestal; its first child is the model on show
    std::vector<engine::TemplateRef> modelsToSpawn;
    engine::Ref<engine::Animator> CharacterSelectionWindow;
    engine::Ref<engine::Animator> mainMenuWindow;
    engine::Ref<engine::Object> unlockButton;
    ModelIDs currentlySelectedModel = ModelIDs::amazon;
    std::vector<engine::Ref<ChangeAnimator>> allModels; // objects named as their stored keys
    engine::Ref<engine::Animator> acknowledgementAnimator;
    engine::Ref<engine::Object> acknowledgementWindow;
    engine::Ref<engine::Object> popUpMessage;  // too little gold
    engine::Ref<engine::Object> popUpMessage2; // a purchase
    engine::Ref<engine::Text> popUpMessage2Text;
    engine::Ref<engine::Text> coinInfo;
    engine::Ref<engine::Text> unlockInfo;
    std::string privacyPolicyUrl;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void awake() override;
    void start() override;

    // Puts character m on the pedestal; an unlocked one becomes the chosen character.
    void select(ModelIDs m);
    // The select operations of the roster's buttons.
    void ChangeToAmazon() { select(ModelIDs::amazon); }
    void ChangeToBaseball() { select(ModelIDs::baseball); }
    void ChangeToBioHaz() { select(ModelIDs::bioHazzard); }
    void ChangeToBoxer() { select(ModelIDs::boxer); }
    void ChangeToClown() { select(ModelIDs::clown); }
    void ChangeToFlatyBoss() { select(ModelIDs::flatyBoss); }
    void ChangeToFootballer() { select(ModelIDs::footballer); }
    void ChangeToGoalKeeper() { select(ModelIDs::goalkeeper); }
    void ChangeToHero() { select(ModelIDs::hero); }
    void ChangeToHockey() { select(ModelIDs::hockey); }
    void ChangeToKarate() { select(ModelIDs::karate); }
    void ChangeToRepairer() { select(ModelIDs::repairer); }
    void ChangeToRoller() { select(ModelIDs::roller); }
    void ChangeToSkater() { select(ModelIDs::skater); }
    void ChangeToSkier() { select(ModelIDs::skier); }
    void ChangeToTennis() { select(ModelIDs::tennis); }
    void ChangeToVolleyBall() { select(ModelIDs::volley); }
    void EnableCharacterSelectionWindow();
    void GoBackToMainMenu();
    void ToggleAcknowledgement();
    void Unlock();
    void PopUpClose();
    void AddGold(int amount);
    void RemoveGold(int amount);
    void LoadLevel();
    void ResertLevelProgression();
    void QuitGame();
    void PP();

    engine::Sequence InitializeUI();
    engine::Sequence DisableWindow(engine::Ref<engine::Object> window, float delay);

    // The stored unlock key of a character ("Amazon", ..., "Volleyball").
    static const char* keyOf(ModelIDs m);

private:
    // A valid model index for a stored or given character number (the first model, with a warning,
    // for one outside the list).
    int modelIndex(int number) const;
    void showOnPedestal(int index);
    void setGoldLabel(int gold);
    ChangeAnimator* entry(ModelIDs m) const;
};
