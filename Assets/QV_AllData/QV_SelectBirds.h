#pragma once
#include "QV_AllData/RosterScreen.h"

// The bird screen's records are the character screen's.
using Selection_Elements_Birds = Selection_Elements;
using PlayerAttributes_Birds = PlayerAttributes;

// The companion bird selection screen: the character screen's paging, purchases and play, with the
// birds' unlock key ("UnlockedBirds" + id). The choice is stored as the roster index ("selectedBird").
// It shows the characters' unlock-all counter but runs no unlock-all offer.
class QV_SelectBirds : public RosterScreen {
public:
    static inline engine::Ref<QV_SelectBirds> instance; // the latest screen created

    engine::Ref<engine::Object> Env_; // the screen's second environment, switched on at start

    void fields(engine::Fields& f) override;
    void awake() override;

    std::string unlockKey(int playerID) const override;

protected:
    void beforeFirstRunFlag() override;
    const char* startEvent() const override { return "BirdsSelection"; }
    void storeChoice() override;
};
