#include "QV_AllData/PlayPause.h"

#include "AdPkg/AdsManager.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

void PlayPause::pause(const engine::Ref<engine::Object>& menu) {
    engine::Time::setTimeScale(0.0f);
    if (AdsManager::instance) {
        AdsManager::instance->ShowAdInterstitial();
        AdsManager::instance->ShowRectBanner();
    }
    engine::setActiveIfPresent(menu, true);
}

void PlayPause::resume(const engine::Ref<engine::Object>& menu) {
    engine::Time::setTimeScale(1.0f);
    if (AdsManager::instance) AdsManager::instance->HideRectBanner();
    engine::setActiveIfPresent(menu, false);
}
