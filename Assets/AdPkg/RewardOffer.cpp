#include "AdPkg/RewardOffer.h"

#include "AdPkg/AdsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

void RewardOffer::run(std::function<void()> grant, bool withInterstitial) {
    run(nullptr, std::move(grant), withInterstitial);
}

void RewardOffer::run(engine::Component* owner, std::function<void()> grant, bool withInterstitial) {
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) {
        engine::Log::warning("RewardOffer: no ads service in this run; the offer is not shown");
        return;
    }
    if (ads->isAdRewardedVideoAvailable()) {
        ads->ShowRewardedAD(owner, std::move(grant));
    } else if (withInterstitial && ads->IsIntertitialAvaliable()) {
        ads->showadDirect();
        grant();
    } else {
        // The grant is dropped without being run.
        ads->MeesageInPanel();
    }
}

bool RewardOffer::revive(engine::Component* owner, std::function<void()> revive,
                         const std::function<void()>& afterInterstitial) {
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) return false;
    if (ads->isAdRewardedVideoAvailable()) {
        ads->ShowRewardedDirect(owner, std::move(revive));
    } else if (ads->IsIntertitialAvaliable()) {
        engine::Time::setTimeScale(1.0f);
        ads->showadDirect();
        afterInterstitial();
    } else {
        ads->MeesageInPanel();
    }
    return true;
}

void RewardOffer::showReward(const std::string& text) {
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) return;
    ads->AddREWARDEDTEXT(text);
    ads->GetRewardAfter();
}
