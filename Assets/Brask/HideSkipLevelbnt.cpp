/*
 * Makes two independent decisions on enable: the stored mode governs the skip button, while
 * skiptop and the mission state govern the banner.
 */
#include "Brask/HideSkipLevelbnt.h"

#include "AdPkg/AdsManager.h"
#include "QV_AllData/QV_GameManger.h"
#include "QV_AllData/StoredKeys.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Settings.h"

ENGINE_COMPONENT(HideSkipLevelbnt);

namespace {
constexpr int kOpenWorldMode = 2;

// Without a game manager this is false, so no banner is requested.
bool missionUnfinished() {
    return QV_GameManger::instance && !QV_GameManger::instance->boolcomplete;
}
} // namespace

void HideSkipLevelbnt::fields(engine::Fields& f) {
    f("skipbtm", skipbtm);
    f("skiptop", skiptop);
}

void HideSkipLevelbnt::onEnable() {
    // A mode that was never stored reads as 0 and leaves the button alone.
    if (engine::Settings::getInt(StoredKeys::Mode, 0) == kOpenWorldMode && skipbtm) skipbtm->setActive(false);
    if (skiptop && AdsManager::instance && missionUnfinished()) AdsManager::instance->ShowRectBanner();
}
