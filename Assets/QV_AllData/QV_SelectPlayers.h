#pragma once
#include "QV_AllData/RosterScreen.h"

// The character selection screen. Besides what every selection screen does it runs the
// unlock-all-characters offer paid with rewarded ads (shared with the main menu's), applies the prize
// wheel's character prize and hosts the customisation panel (QV_Customize), which reads `instance`,
// `Current_` and `mainCamera` and sets `PosDefult`.
//
// The choice is stored as the roster index (the play scenes index their own model lists with it):
// "selectedPlayer" and "ChoosenCharacter".
class QV_SelectPlayers : public RosterScreen {
public:
    static inline engine::Ref<QV_SelectPlayers> instance; // the latest screen created
    // The character the prize wheel's character prize unlocks.
    static constexpr int kWheelPrizeCharacter = 2;

    void ops(engine::Ops& o) override;
    void awake() override;

    void UnLockAllPlayer();
    // The grant of the unlock-all offer: one more watched ad.
    void Check_UN_ALL_Players();

    std::string unlockKey(int playerID) const override;

protected:
    const char* startEvent() const override { return "PlayerSelection"; }
    void beforeFirstRefresh() override;
    void storeChoice() override;
    void everyFrame() override;

private:
    static void grantUnlockAll(const engine::Ref<QV_SelectPlayers>& screen);
};
