/*
 * Reads and writes the player's lasting values straight through the settings store, with a default
 * returned while a key is missing. The coin and gem setters store first and raise their event
 * second, so a listener that reads the balance back gets the new value.
 */
#include "QV_AllData/QV_HiddenData.h"

#include "QV_AllData/StoredKeys.h"
#include "engine/core/Settings.h"

using engine::Settings;

// constinit makes the compiler reject an initialiser that would have to run at startup, so other
// static objects can use the profile during their own construction.
constinit QV_HiddenData QV_HiddenData::instance;

int QV_HiddenData::Coins() const {
    return Settings::getInt(StoredKeys::coins, 0);
}
void QV_HiddenData::setCoins(int value) {
    Settings::setInt(StoredKeys::coins, value);
    allCashUpdate.raise();
}
int QV_HiddenData::Gems() const {
    return Settings::getInt(StoredKeys::gems, 0);
}
void QV_HiddenData::setGems(int value) {
    Settings::setInt(StoredKeys::gems, value);
    allDaimondUpdate.raise();
}
void QV_HiddenData::addCoins(int amount) {
    // Taking 50 from a balance of 30 stores 0, not -20. The event is raised even when the balance
    // ends up unchanged.
    setCoins(addToBalance(Coins(), amount));
}
void QV_HiddenData::addGems(int amount) {
    setGems(addToBalance(Gems(), amount));
}
int QV_HiddenData::finalPlayer() const {
    return Settings::getInt(StoredKeys::selectedPlayer, 0);
}
void QV_HiddenData::setFinalPlayer(int value) {
    Settings::setInt(StoredKeys::selectedPlayer, value);
}
int QV_HiddenData::finalBird() const {
    return Settings::getInt(StoredKeys::selectedBird, 0);
}
void QV_HiddenData::setFinalBird(int value) {
    Settings::setInt(StoredKeys::selectedBird, value);
}
int QV_HiddenData::Mission() const {
    // The level screen opens buttons whose 0-based index is below this value, so while locking is
    // on the default of 1 opens just the first.
    return Settings::getInt(StoredKeys::Level, 1);
}
void QV_HiddenData::setMission(int value) {
    Settings::setInt(StoredKeys::Level, value);
}
int QV_HiddenData::MissionRunner() const {
    return Settings::getInt(StoredKeys::LevelRunner, 1);
}
void QV_HiddenData::setMissionRunner(int value) {
    Settings::setInt(StoredKeys::LevelRunner, value);
}
int QV_HiddenData::ModeID() const {
    return Settings::getInt(StoredKeys::playMode, 1);
}
void QV_HiddenData::setModeID(int value) {
    Settings::setInt(StoredKeys::playMode, value);
}
int QV_HiddenData::checkAd() const {
    return Settings::getInt(StoredKeys::removeads, 0);
}
void QV_HiddenData::setCheckAd(int value) {
    Settings::setInt(StoredKeys::removeads, value);
}
