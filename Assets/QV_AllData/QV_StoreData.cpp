#include "QV_AllData/QV_StoreData.h"

#include "AdPkg/RewardOffer.h"
#include "QV_AllData/AdUnlocks.h"
#include "QV_AllData/QV_CashVariations.h"
#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/StoredKeys.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

ENGINE_COMPONENT(QV_StoreData);

using engine::Settings;
using Unlock = AdUnlocks::Unlock;

void QV_StoreData::fields(engine::Fields& f) {
    f("RemoveAds", RemoveAds);
    f("PlayerUN", PlayerUN);
    f("LEVELSUN", LEVELSUN);
    f("allSUN", allSUN);
    f("ButtonRemoveAd", ButtonRemoveAd);
    f("ButtonAllPlyaer", ButtonAllPlyaer);
    f("ButtonAllPlyaerlevel", ButtonAllPlyaerlevel);
    f("ButtonAll", ButtonAll);
    f("InAppRemove_", InAppRemove_);
    f("InAppPlAYER", InAppPlAYER);
    f("InAppLevels", InAppLevels);
    f("InAppall", InAppall);
}

void QV_StoreData::ops(engine::Ops& o) {
    o("removeAds", &QV_StoreData::removeAds);
    o("unlockAllPlayers", &QV_StoreData::unlockAllPlayers);
    o("unlockAllLevels", &QV_StoreData::unlockAllLevels);
    o("unlockEverything", &QV_StoreData::unlockEverything);
    o("HundredCoins", &QV_StoreData::HundredCoins);
    o("addCoins", &QV_StoreData::addCoins);
    o("FiveThousandCoins", &QV_StoreData::FiveThousandCoins);
    o("ThousandCoins", &QV_StoreData::ThousandCoins);
}

void QV_StoreData::onEnable() {
    // Only the buttons are greyed here; the pictures of complete offers go off with the first
    // update.
    showComplete(false);
    // A balance label of the panel missed every change while the panel was closed (the everything
    // grant sets the coins from the menu): show the balance the player is about to spend.
    for (QV_CashVariations* label : object().getComponentsInChildren<QV_CashVariations>(true))
        label->CashCheckVariation();
}

void QV_StoreData::update() {
    showComplete(true);
    // The two arrays are read in parallel, so a label and its unlock must stand at the same
    // position, and the loop bound must match their length.
    const engine::Ref<engine::Text>* texts[] = {&RemoveAds, &PlayerUN, &LEVELSUN, &allSUN};
    const Unlock unlocks[] = {Unlock::RemoveAds, Unlock::AllCharacters, Unlock::AllLevels,
                              Unlock::Everything};
    for (int i = 0; i < 4; ++i)
        if (*texts[i]) (*texts[i])->text = std::to_string(AdUnlocks::count(unlocks[i]));
}

void QV_StoreData::showComplete(bool hidePictures) {
    // The members are references, so the table, built afresh on each call, acts on the panel's own
    // buttons and pictures and not on copies.
    struct Offer {
        Unlock unlock;
        engine::Ref<engine::Button>& button;
        engine::Ref<engine::Object>& picture;
    };
    const Offer offers[] = {{Unlock::RemoveAds, ButtonRemoveAd, InAppRemove_},
                            {Unlock::AllCharacters, ButtonAllPlyaer, InAppPlAYER},
                            {Unlock::AllLevels, ButtonAllPlyaerlevel, InAppLevels},
                            {Unlock::Everything, ButtonAll, InAppall}};
    for (const Offer& o : offers) {
        // The change goes one way: an incomplete offer is skipped, and its button and picture stay
        // as they are.
        if (!AdUnlocks::complete(o.unlock)) continue;
        if (o.button) o.button->interactable = false;
        if (hidePictures && o.picture) o.picture->setActive(false);
    }
}

void QV_StoreData::removeAds() {
    // The counter is checked here as well as on the button, because this operation can be called
    // by name whatever state the button is in. The other unlocks do the same.
    if (AdUnlocks::complete(Unlock::RemoveAds)) AdUnlocks::removeAds();
}

void QV_StoreData::unlockAllPlayers() {
    if (AdUnlocks::complete(Unlock::AllCharacters)) AdUnlocks::unlockAllCharacters();
}

void QV_StoreData::unlockAllLevels() {
    if (AdUnlocks::complete(Unlock::AllLevels)) AdUnlocks::unlockAllLevels();
}

void QV_StoreData::unlockEverything() {
    if (!AdUnlocks::complete(Unlock::Everything)) return;
    Settings::Transaction unlocks;
    AdUnlocks::unlockAllLevels();
    AdUnlocks::removeAds();
    AdUnlocks::completeOtherCounters();
    AdUnlocks::unlockAllCharacters();
}

void QV_StoreData::HundredCoins() {
    // The grant is a static function, so it needs no panel and can still run if the panel has gone
    // by the time the reward arrives.
    RewardOffer::run(&QV_StoreData::hun100);
}

void QV_StoreData::hun100() {
    RewardOffer::showReward("Reward Granted ! Got Extra 100 Coins");
    QV_HiddenData::instance.addCoins(100);
}

void QV_StoreData::addCoins(int coins) {
    QV_HiddenData::instance.addCoins(coins);
}

void QV_StoreData::FiveThousandCoins() {
    if (Settings::getInt(StoredKeys::FiveThousand_, 0) >= 3) Settings::setInt(StoredKeys::FiveThousand_, 0);
}

void QV_StoreData::ThousandCoins() {
    if (Settings::getInt(StoredKeys::Thousand_, 0) >= 2) Settings::setInt(StoredKeys::Thousand_, 0);
}
