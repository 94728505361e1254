/*
 * Writes the launch flags to the settings store and sets two independent timed sequences going,
 * one for the intro and one for the scene load. Neither waits for the other, so only their times
 * keep them in order: the intro finishes about 7.2 s in (5.2 + 2.0), before the load begins at the
 * default 8 s. A Timer below 7.2 would start the load before the ad is asked for.
 */
#include "QV_AllData/QV_SplashManger.h"

#include "AdPkg/AdsManager.h"
#include "QV_AllData/StoredKeys.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"

#include <climits>

using engine::Settings;

ENGINE_COMPONENT(QV_SplashManger);

void QV_SplashManger::fields(engine::Fields& f) {
    f("GameMainMenu", GameMainMenu);
    f("Timer", Timer);
    f("Charatcer", Charatcer);
    f("CharatcerSoubd", CharatcerSoubd);
    f("loading", loading);
}

void QV_SplashManger::ops(engine::Ops& o) {
    o("Load_Scene", &QV_SplashManger::Load_Scene);
}

void QV_SplashManger::start() {
    // The counter stops at its largest value instead of wrapping round.
    const int launches = Settings::getInt(StoredKeys::go, 0);
    Settings::setInt(StoredKeys::go, launches == INT_MAX ? INT_MAX : launches + 1);
    // Reads back the count just stored: the first launch stores 1 and leaves the flag alone, the
    // second stores 2 and sets it.
    if (Settings::getInt(StoredKeys::go, 0) >= 2) Settings::setInt(StoredKeys::oneTime, 1);
    Settings::setInt(StoredKeys::onamb, 0);
    Settings::setInt(StoredKeys::appop, 0);
    startSequence(Intro());
    startSequence("Load_Scene");
    Settings::setInt(StoredKeys::remv, 0);
    Settings::setInt(StoredKeys::freespin, 0);
}

engine::Sequence QV_SplashManger::Intro() {
    co_await engine::WaitForSeconds{5.2f};
    if (CharatcerSoubd) CharatcerSoubd->setActive(true);
    co_await engine::WaitForSeconds{2.0f};
    if (AdsManager::instance) AdsManager::instance->ShowAppOpenAd();
    if (Charatcer) Charatcer->setActive(false);
    if (loading) loading->setActive(true);
}

engine::Sequence QV_SplashManger::Load_Scene() {
    co_await engine::WaitForSeconds{Timer};
    engine::SceneManager::loadSceneAsync(std::string(SceneName(GameMainMenu)));
}
