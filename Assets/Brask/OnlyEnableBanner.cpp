/*
 * Requests the rectangle banner on every enable, provided an ads manager exists.
 */
#include "Brask/OnlyEnableBanner.h"

#include "AdPkg/AdsManager.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_COMPONENT(OnlyEnableBanner);

void OnlyEnableBanner::onEnable() {
    if (AdsManager::instance) AdsManager::instance->ShowRectBanner();
}
