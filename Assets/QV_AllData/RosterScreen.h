#pragma once
#include "QV_AllData/PlayerAttributes.h"
#include "QV_AllData/Scenes.h"
#include "QV_AllData/Selection_Elements.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AsyncLoad;
class Button;
class Object;
class Text;
} // namespace engine

// What the character screen and the bird screen share: one roster entry shown at a time with its
// model and stat bars, paging, the purchases of a locked entry (coins, gems or a rewarded video), play
// (the choice stored, the next scene 5 s later behind the loading overlay) and back.
//
// The shown entry lives only in Current_, the lock states in the store ("Purchased" under the
// screen's unlock key), the choice is stored only by play.
class RosterScreen : public engine::Behaviour {
public:
    static constexpr float kLoadDelay = 5.0f;
    static constexpr float kNoCashTime = 2.0f;

    Scenes PreviousScene = Scenes::QV_GameMenu;
    Scenes NextScene = Scenes::QV_MissionSelectionData;
    std::vector<PlayerAttributes> Players; // the roster in paging order
    bool ifCustomization = false;          // the customise button follows the lock state
    engine::BoundEvent DoCustmiz;          // raised by the customise button
    engine::BoundEvent MoveBackToSelctionOfPlayer;
    Selection_Elements Selection_UI;
    std::shared_ptr<engine::AsyncLoad> async;
    int Current_ = 0;
    engine::Ref<engine::Object> mainCamera;
    engine::Ref<engine::Object> camStartPos;
    bool PosDefult = false; // while set the camera glides home; cleared once it is there
    engine::Ref<engine::Object> InAppPlAYER;
    engine::Ref<engine::Text> Plyers_Text;
    std::vector<engine::Ref<engine::Object>> BG_Selection_Images; // one per entry; on for the others
    engine::Ref<engine::Text> MyName;
    engine::Ref<engine::Button> IAPBton_;
    engine::Ref<engine::Object> eNV;
    engine::Ref<engine::Object> InfuCash; // the no-cash panel
    std::vector<engine::Ref<engine::Object>> BG_NONSelection_Images;
    engine::Ref<engine::Object> Garage_;
    engine::Ref<engine::Text> loadingText;
    float animationSpeed = 0.1f;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void start() override;
    void update() override;

    void Previous();
    void Next();
    // Shows entry i; an index outside the roster is refused.
    void UpdatePlayer(int i);
    void buyPlayer();
    void PurchaseThoughVideoAdrEWARDD();
    // The video grant for the entry shown now.
    void PurchaseThoughVideoAd();
    void unlockAllPlayers();
    void cutmizationActive();
    void PlayLevel();
    void BackBtn();
    void BackScene();
    void InitialPlayerInformation();
    void checkPlayerPurchasing();
    static void StartMusic();

    // The stored unlock key of an entry id ("UnlockedPlayer" + id, "UnlockedBirds" + id).
    virtual std::string unlockKey(int playerID) const = 0;
    bool hasEntry(int index) const { return index >= 0 && index < static_cast<int>(Players.size()); }
    PlayerAttributes* current() { return hasEntry(Current_) ? &Players[Current_] : nullptr; }

protected:
    // Start hooks, in the order of the start sequence.
    virtual void beforeFirstRunFlag() {}
    virtual const char* startEvent() const = 0;
    virtual void beforeFirstRefresh() {}
    // Play: stores the choice and asks for the screen's ads and events.
    virtual void storeChoice() = 0;
    virtual void everyFrame() {}

private:
    // The video grant, for the entry the offer was made for (a grant may arrive later, from another
    // offer's reward, when another entry is shown or the screen is gone).
    static void grantVideo(const engine::Ref<RosterScreen>& screen, int index, int playerID,
                           const std::string& key);
    void unlock(PlayerAttributes& entry);
    void showNoCash();
    void easeBars();
    engine::Sequence ClosePannel();
    engine::Sequence LevelStart();
    engine::SequenceHandle closing_;
};
