#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Object;
class Text;
} // namespace engine

// The store panel: shows the four ad counters, greys out the offers that are complete and applies
// an unlock whose counter is complete. It never starts an ad for an unlock and never adds to a
// counter; the counters grow only through the main menu's grants.
class QV_StoreData : public engine::Behaviour {
public:
    engine::Ref<engine::Text> RemoveAds, PlayerUN, LEVELSUN, allSUN;
    engine::Ref<engine::Button> ButtonRemoveAd, ButtonAllPlyaer, ButtonAllPlyaerlevel, ButtonAll;
    engine::Ref<engine::Object> InAppRemove_, InAppPlAYER, InAppLevels, InAppall;

    void fields(engine::Fields& f) override;
    void ops(engine::Ops& o) override;
    void onEnable() override;
    void update() override;

    void removeAds();
    void unlockAllPlayers();
    void unlockAllLevels();
    void unlockEverything();
    void HundredCoins();
    void addCoins(int coins);
    void FiveThousandCoins();
    void ThousandCoins();
    static void hun100();

private:
    // Greys out the complete offers; with `hidePictures` also switches their pictures off.
    void showComplete(bool hidePictures);
};
