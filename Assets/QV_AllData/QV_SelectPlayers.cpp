#include "QV_AllData/QV_SelectPlayers.h"

#include "AdPkg/AdsManager.h"
#include "AdPkg/RewardOffer.h"
#include "QV_AllData/AdUnlocks.h"
#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/StoredKeys.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"

using engine::Settings;
using Unlock = AdUnlocks::Unlock;

ENGINE_COMPONENT(QV_SelectPlayers);

namespace {
constexpr const char* kUnlockAllRewardText = "Reward Granted ! Increment Ads Value";
}

void QV_SelectPlayers::ops(engine::Ops& o) {
    RosterScreen::ops(o);
    o("UnLockAllPlayer", &QV_SelectPlayers::UnLockAllPlayer);
    o("Check_UN_ALL_Players", &QV_SelectPlayers::Check_UN_ALL_Players);
}

void QV_SelectPlayers::awake() {
    instance = this;
}

std::string QV_SelectPlayers::unlockKey(int playerID) const {
    return StoredKeys::UnlockedPlayer(playerID);
}

void QV_SelectPlayers::beforeFirstRefresh() {
    // The wheel's character prize, applied before the first refresh so that the won character shows
    // unlocked at once, also when it is the entry shown first.
    if (Settings::getInt(StoredKeys::spinambulance, 0) == 1 &&
        Settings::getString(StoredKeys::UnlockedPlayer(kWheelPrizeCharacter)) != "Purchased")
        Settings::setString(StoredKeys::UnlockedPlayer(kWheelPrizeCharacter), "Purchased");
}

// The count can reach its threshold while the screen is open, so the button is tested here rather
// than once at start.
void QV_SelectPlayers::everyFrame() {
    if (IAPBton_ && AdUnlocks::complete(Unlock::AllCharacters)) IAPBton_->interactable = false;
}

void QV_SelectPlayers::storeChoice() {
    QV_HiddenData::instance.setFinalPlayer(Current_);
    Settings::setInt(StoredKeys::ChoosenCharacter, Current_);
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->ShowRectBanner();
        ads->ShowAdInterstitial();
    }
    engine::analytics::Analytics::logEvent("PlayerSelection" + std::to_string(Current_));
}

void QV_SelectPlayers::UnLockAllPlayer() {
    if (AdUnlocks::complete(Unlock::AllCharacters)) {
        AdUnlocks::unlockAllCharacters();
        unlockAllPlayers(); // this screen's entries too, whatever their ids
        return;
    }
    RewardOffer::run([screen = engine::Ref<QV_SelectPlayers>(this)] { grantUnlockAll(screen); });
}

void QV_SelectPlayers::Check_UN_ALL_Players() {
    grantUnlockAll(engine::Ref<QV_SelectPlayers>(this));
}

void QV_SelectPlayers::grantUnlockAll(const engine::Ref<QV_SelectPlayers>& screen) {
    RewardOffer::showReward(kUnlockAllRewardText);
    if (AdUnlocks::addOne(Unlock::AllCharacters) < AdUnlocks::threshold(Unlock::AllCharacters)) return;
    AdUnlocks::unlockAllCharacters();
    if (!screen) return;
    engine::setActiveIfPresent(screen->InAppPlAYER, false);
    // This screen's entries too, whatever their ids; the shown one shows unlocked at once rather than
    // offered for sale.
    screen->unlockAllPlayers();
}
