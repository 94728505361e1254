/*
 * Fills in what the shared roster screen leaves open for birds: the unlock key, the extra
 * environment and where the chosen index is stored.
 */
#include "QV_AllData/QV_SelectBirds.h"

#include "AdPkg/AdsManager.h"
#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/StoredKeys.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

ENGINE_COMPONENT(QV_SelectBirds);

void QV_SelectBirds::fields(engine::Fields& f) {
    // Without the base call the fields shared by the roster screens would not be registered here.
    RosterScreen::fields(f);
    f("Env_", Env_);
}

void QV_SelectBirds::awake() {
    instance = this;
}

std::string QV_SelectBirds::unlockKey(int playerID) const {
    return StoredKeys::UnlockedBirds(playerID);
}

void QV_SelectBirds::beforeFirstRunFlag() {
    engine::setActiveIfPresent(Env_, true);
}

void QV_SelectBirds::storeChoice() {
    QV_HiddenData::instance.setFinalBird(Current_);
    if (AdsManager::instance) AdsManager::instance->ShowRectBanner();
}
