/*
 * Shows the rectangle banner on enable and hides it through desBigB, both under the same
 * conditions: an ads manager exists and the stored oneTime is not 0.
 */
#include "Brask/ShowBigB_.h"

#include "AdPkg/AdsManager.h"
#include "QV_AllData/StoredKeys.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Settings.h"

ENGINE_COMPONENT(ShowBigB_);

namespace {
bool firstRunOver() {
    // A key that was never stored reads as 0 and counts as the first run.
    return engine::Settings::getInt(StoredKeys::oneTime, 0) != 0;
}
} // namespace

void ShowBigB_::ops(engine::Ops& o) {
    o("desBigB", &ShowBigB_::desBigB);
}

void ShowBigB_::onEnable() {
    if (AdsManager::instance && firstRunOver()) AdsManager::instance->ShowRectBanner();
}

void ShowBigB_::desBigB() {
    if (AdsManager::instance && firstRunOver()) AdsManager::instance->HideRectBanner();
}
