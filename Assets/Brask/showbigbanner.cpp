/*
 * Ties the rectangle banner to enabling and disabling, and does nothing while no AdsManager
 * instance is set.
 */
#include "Brask/showbigbanner.h"

#include "AdPkg/AdsManager.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_COMPONENT(showbigbanner);

void showbigbanner::onEnable() {
    if (AdsManager::instance) AdsManager::instance->ShowRectBanner();
}

void showbigbanner::onDisable() {
    if (AdsManager::instance) AdsManager::instance->HideRectBanner();
}
