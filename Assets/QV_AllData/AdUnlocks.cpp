#include "QV_AllData/AdUnlocks.h"

#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/StoredKeys.h"
#include "engine/core/Settings.h"

using engine::Settings;

const char* AdUnlocks::counterKey(Unlock unlock) {
    switch (unlock) {
    case Unlock::RemoveAds:
        return StoredKeys::removeads_;
    case Unlock::AllCharacters:
        return StoredKeys::UnLockAllPlayers_;
    case Unlock::AllLevels:
        return StoredKeys::UnLockAlllevels_;
    // Leaves the switch for the final return, as in threshold, so both functions return a value on
    // every path.
    case Unlock::Everything:
        break;
    }
    return StoredKeys::UnLockAll_;
}

int AdUnlocks::threshold(Unlock unlock) {
    switch (unlock) {
    case Unlock::RemoveAds:
        return 5;
    case Unlock::AllCharacters:
    case Unlock::AllLevels:
        return 3;
    case Unlock::Everything:
        break;
    }
    return 8;
}

int AdUnlocks::count(Unlock unlock) {
    return Settings::getInt(counterKey(unlock), 0);
}

bool AdUnlocks::complete(Unlock unlock) {
    return count(unlock) >= threshold(unlock);
}

int AdUnlocks::addOne(Unlock unlock) {
    // A missing counter starts at 0. A third ad takes AllLevels from 2 to 3, which completes it;
    // counting goes on past the threshold.
    const int n = count(unlock) + 1;
    Settings::setInt(counterKey(unlock), n);
    return n;
}

void AdUnlocks::removeAds() {
    Settings::setString(StoredKeys::RemoveAds, "true");
}

void AdUnlocks::unlockAllCharacters() {
    for (int i = 0; i < kRosterCharacters; ++i)
        Settings::setString(StoredKeys::UnlockedPlayer(i), "Purchased");
}

void AdUnlocks::unlockAllLevels() {
    QV_HiddenData::instance.setMission(kAllLevels);
}

void AdUnlocks::completeOtherCounters() {
    // Writes 3, 5 and 3; the Everything counter is left as it is.
    for (Unlock u : {Unlock::AllCharacters, Unlock::RemoveAds, Unlock::AllLevels})
        Settings::setInt(counterKey(u), threshold(u));
}
