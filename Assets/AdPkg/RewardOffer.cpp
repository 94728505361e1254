/*
 * Picks one of three outcomes for a reward offer and passes the grant to the ads service or runs
 * it itself.
 */
#include "AdPkg/RewardOffer.h"

#include "AdPkg/AdsManager.h"
#include "engine/core/Log.h"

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

void RewardOffer::showReward(const std::string& text) {
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) return;
    ads->AddREWARDEDTEXT(text);
    ads->GetRewardAfter();
}
