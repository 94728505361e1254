#include "QV_AllData/RosterScreen.h"

#include "AdPkg/AdsManager.h"
#include "AdPkg/RewardOffer.h"
#include "QV_AllData/CameraGlide.h"
#include "QV_AllData/QV_HiddenData.h"
#include "QV_AllData/QV_MangeMusic.h"
#include "QV_AllData/ReadyNextScene.h"
#include "QV_AllData/StoredKeys.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

using engine::Settings;

namespace {
constexpr const char* kPurchased = "Purchased";
constexpr const char* kVideoRewardText = "Reward Granted ! Purchase Complete";
constexpr const char* kVideoPrice = "1 AD"; // the price shown for an entry unlocked by a rewarded video
// Share of the way to its stat a bar covers each frame at 60 frames a second.
constexpr float kBarEase = 0.3f;
// Share of the way home the camera covers each frame at 60 frames a second.
constexpr float kHomeGlide = 0.5f;

// Both overloads accept an empty reference and then do nothing, so a screen may leave out
// controls. The one for components switches the whole object, not just the component.
void show(const engine::Ref<engine::Object>& o, bool on) {
    engine::setActiveIfPresent(o, on);
}
template <class T> void show(const engine::Ref<T>& c, bool on) {
    if (c) c->object().setActive(on);
}
// Fetched anew at each use and may be null, so callers test it before every call.
AdsManager* ads() {
    return AdsManager::instance.get();
}
} // namespace

void RosterScreen::fields(engine::Fields& f) {
    f("PreviousScene", PreviousScene);
    f("NextScene", NextScene);
    f("Players", Players);
    f("ifCustomization", ifCustomization);
    f("DoCustmiz", DoCustmiz);
    f("MoveBackToSelctionOfPlayer", MoveBackToSelctionOfPlayer);
    f("Selection_UI", Selection_UI);
    f("Current_", Current_);
    f("mainCamera", mainCamera);
    f("camStartPos", camStartPos);
    f("PosDefult", PosDefult);
    f("InAppPlAYER", InAppPlAYER);
    f("Plyers_Text", Plyers_Text);
    f("BG_Selection_Images", BG_Selection_Images);
    f("MyName", MyName);
    f("IAPBton_", IAPBton_);
    f("eNV", eNV);
    f("InfuCash", InfuCash);
    f("BG_NONSelection_Images", BG_NONSelection_Images);
    f("Garage_", Garage_);
    f("loadingText", loadingText);
    f("animationSpeed", animationSpeed);
}

void RosterScreen::ops(engine::Ops& o) {
    o("Previous", &RosterScreen::Previous);
    o("Next", &RosterScreen::Next);
    o("UpdatePlayer", &RosterScreen::UpdatePlayer);
    o("buyPlayer", &RosterScreen::buyPlayer);
    o("PurchaseThoughVideoAdrEWARDD", &RosterScreen::PurchaseThoughVideoAdrEWARDD);
    o("PurchaseThoughVideoAd", &RosterScreen::PurchaseThoughVideoAd);
    o("unlockAllPlayers", &RosterScreen::unlockAllPlayers);
    o("cutmizationActive", &RosterScreen::cutmizationActive);
    o("PlayLevel", &RosterScreen::PlayLevel);
    o("BackBtn", &RosterScreen::BackBtn);
    o("BackScene", &RosterScreen::BackScene);
    o("InitialPlayerInformation", &RosterScreen::InitialPlayerInformation);
}

void RosterScreen::start() {
    // The waits on this screen count game time: with a scale of 0 neither the load delay nor the
    // no-cash timer would ever end.
    engine::Time::setTimeScale(1.0f);
    if (MyName) MyName->text = Settings::getString(StoredKeys::PlayerName);
    // Runs before the flag is set, so a derived screen can still tell a first run from a later
    // one.
    beforeFirstRunFlag();
    Settings::setInt(StoredKeys::oneTime, 1);
    Settings::setInt(StoredKeys::onamb, 0);
    show(eNV, true);
    engine::analytics::Analytics::logEvent(startEvent());
    engine::AudioListener::setPause(false);
    // An empty roster is only reported. The start goes on, and the methods that need an entry
    // return early because current() gives null.
    if (Players.empty()) {
        engine::Log::error(typeName() + " on \"" + object().path() + "\": the roster (Players) is empty");
    } else if (!hasEntry(Current_)) {
        engine::Log::error(typeName() + " on \"" + object().path() + "\": Current_ " +
                           std::to_string(Current_) + " is outside the roster of " +
                           std::to_string(Players.size()) + "; the first entry is shown");
        Current_ = 0;
    }
    if (BG_Selection_Images.size() < Players.size())
        engine::Log::warning(typeName() + " on \"" + object().path() + "\": BG_Selection_Images has " +
                             std::to_string(BG_Selection_Images.size()) + " pictures for " +
                             std::to_string(Players.size()) + " entries");
    // The index has been checked by now. If this hook sets one outside the roster, current() gives
    // null and the refresh below changes nothing.
    beforeFirstRefresh();
    InitialPlayerInformation();
    if (ads()) ads()->HideRectBanner();
    show(Selection_UI.LoadingScreen, false);
}

void RosterScreen::update() {
    everyFrame();
    // Read from the store every frame, so a counter raised elsewhere shows here without a refresh.
    if (Plyers_Text) Plyers_Text->text = std::to_string(Settings::getInt(StoredKeys::UnLockAllPlayers_, 0));
    easeBars();
    if (PosDefult && mainCamera && camStartPos)
        if (CameraGlide::step(mainCamera->transform(), camStartPos->transform(), kHomeGlide))
            PosDefult = false;
}

void RosterScreen::easeBars() {
    const PlayerAttributes* p = current();
    if (!p) return;
    // The ease is stated for 60 frames a second; passing the frame time fits the share to the real
    // frame rate.
    const float k = CameraGlide::share(kBarEase, engine::Time::deltaTime());
    const auto ease = [k](const engine::Ref<engine::Image>& bar, int stat) {
        // Stats run from 0 to 100 and the fill from 0 to 1. With a share of 0.3, a bar at 0.5 and
        // a stat of 80 it moves to 0.5 + (0.8 - 0.5) * 0.3 = 0.59, so the steps shrink as the bar
        // gets near.
        if (bar) bar->fillAmount += (static_cast<float>(stat) / 100.0f - bar->fillAmount) * k;
    };
    ease(Selection_UI.Speed_Bar, p->Speed);
    ease(Selection_UI.Handling_Bar, p->Health);
    ease(Selection_UI.Acceleration_Bar, p->Acceleration);
}

// ---- paging ----

void RosterScreen::Previous() {
    // Paging does not wrap: from entry 0 this asks for -1, which UpdatePlayer refuses.
    UpdatePlayer(Current_ - 1);
}

void RosterScreen::Next() {
    UpdatePlayer(Current_ + 1);
}

void RosterScreen::UpdatePlayer(int i) {
    if (!hasEntry(i)) {
        engine::Log::warning(typeName() + ": there is no roster entry " + std::to_string(i) +
                             " (the roster has " + std::to_string(Players.size()) +
                             "); the shown entry stays");
        return;
    }
    // The index must change before the refresh, which takes the entry to show from it.
    Current_ = i;
    InitialPlayerInformation();
    StartMusic();
}

// ---- refresh ----

void RosterScreen::InitialPlayerInformation() {
    PlayerAttributes* p = current();
    if (!p) return;
    for (int i = 0; i < static_cast<int>(Players.size()); ++i) {
        const bool shown = i == Current_;
        // The pictures first, so that the shown model is the last one switched on.
        if (i < static_cast<int>(BG_Selection_Images.size())) show(BG_Selection_Images[i], !shown);
        if (!shown) show(Players[i].PlayerObject, false);
    }
    show(p->PlayerObject, true);

    Selection_Elements& ui = Selection_UI;
    if (p->UnlockThroughCoins) {
        show(ui.BuyButton, true);
        show(ui.buywithGems, false);
        show(ui.PurchaseThoughVideoAd, false);
    } else if (p->UnlockThroughGems) {
        show(ui.BuyButton, false);
        show(ui.buywithGems, true);
        show(ui.PurchaseThoughVideoAd, false);
    } else {
        show(ui.BuyButton, false);
        show(ui.buywithGems, false);
        show(ui.PurchaseThoughVideoAd, p->UnlockThroughWatchVideo);
    }
    // A video entry costs a watched ad, not the coins of its (unused) price.
    const bool byVideo = !p->UnlockThroughCoins && !p->UnlockThroughGems && p->UnlockThroughWatchVideo;
    if (ui.playerPrice) ui.playerPrice->text = byVideo ? kVideoPrice : std::to_string(p->CoinsPrice);
    if (ui.priceIcon) { // the currency of the buy button shown, coins before gems
        const bool coins = p->UnlockThroughCoins, gems = !coins && p->UnlockThroughGems;
        ui.priceIcon->sprite = coins ? "coin" : "gem";
        ui.priceIcon->object().setActive(coins || gems);
    }

    checkPlayerPurchasing();

    const bool locked = p->Locked;
    show(ui.PlayBtn, !locked);
    if (!locked) {
        show(ui.BuyButton, false);
        show(ui.buywithGems, false);
        show(ui.PurchaseThoughVideoAd, false);
    }
    if (ui.unlockAllPlayersBtn) {
        ui.unlockAllPlayersBtn->setEnabled(locked);
        // Its label goes with it: a lock label left on over an unlocked entry would say the wrong thing.
        if (engine::Object* label = ui.unlockAllPlayersBtn->object().child(0)) label->setActive(locked);
    }
    show(ui.priceObject, locked);
    if (ifCustomization) show(ui.customizedButton, !locked);

    show(ui.PrevBtn, Current_ != 0);
    show(ui.NextBtn, Current_ != static_cast<int>(Players.size()) - 1);
}

void RosterScreen::checkPlayerPurchasing() {
    // Starts at 1, so the first entry keeps the Locked value from its own field. For the others,
    // any stored text but the exact word, or none at all, means locked.
    for (size_t i = 1; i < Players.size(); ++i)
        Players[i].Locked = Settings::getString(unlockKey(Players[i].playerID)) != kPurchased;
}

// ---- purchases ----

void RosterScreen::unlock(PlayerAttributes& entry) {
    // The store and the flag change together; with the flag alone, the next refresh would read the
    // old lock back.
    Settings::setString(unlockKey(entry.playerID), kPurchased);
    entry.Locked = false;
}

void RosterScreen::buyPlayer() {
    PlayerAttributes* p = current();
    if (!p) return;
    checkPlayerPurchasing(); // an offer elsewhere may have unlocked it since the last refresh
    if (!p->Locked) {
        InitialPlayerInformation(); // nothing to buy: an unlocked entry is never paid for twice
        return;
    }
    if (p->CoinsPrice < 0) {
        engine::Log::error(typeName() + ": roster entry " + std::to_string(Current_) +
                           " has a negative price (" + std::to_string(p->CoinsPrice) + "); it is not sold");
        return;
    }
    QV_HiddenData& profile = QV_HiddenData::instance;
    Settings::Transaction purchase; // the price and the entry reach the store together
    if (p->UnlockThroughCoins) {
        if (profile.Coins() >= p->CoinsPrice) {
            profile.addCoins(-p->CoinsPrice);
            unlock(*p);
            InitialPlayerInformation();
            StartMusic();
            show(InfuCash, false);
        } else {
            showNoCash();
            StartMusic();
        }
    } else if (p->UnlockThroughGems) {
        if (profile.Gems() >= p->CoinsPrice) {
            profile.addGems(-p->CoinsPrice);
            unlock(*p);
            InitialPlayerInformation();
            StartMusic();
            show(InfuCash, false);
        } else {
            showNoCash(); // the player learns why nothing happened, as with coins
        }
    }
}

void RosterScreen::showNoCash() {
    if (!InfuCash) return;
    InfuCash->setActive(true);
    // Restarts the time instead of letting two timers run. After a second refusal 1.5 s into the
    // first, the panel closes at 3.5 s; the old timer would have closed it at 2 s.
    if (closing_) stopSequence(closing_);
    closing_ = startSequence(ClosePannel());
}

engine::Sequence RosterScreen::ClosePannel() {
    co_await engine::WaitForSeconds{kNoCashTime};
    show(InfuCash, false);
    // Forgets the finished sequence, so the next refusal does not try to stop it.
    closing_ = {};
}

void RosterScreen::PurchaseThoughVideoAdrEWARDD() {
    const PlayerAttributes* p = current();
    if (!p) return;
    // Everything the grant needs is taken now, by value. The player may page on before the reward
    // arrives, and the key comes from a virtual method that needs a living screen.
    RewardOffer::run([screen = engine::Ref<RosterScreen>(this), index = Current_, id = p->playerID,
                      key = unlockKey(p->playerID)] { grantVideo(screen, index, id, key); });
}

void RosterScreen::PurchaseThoughVideoAd() {
    if (const PlayerAttributes* p = current())
        grantVideo(engine::Ref<RosterScreen>(this), Current_, p->playerID, unlockKey(p->playerID));
}

void RosterScreen::grantVideo(const engine::Ref<RosterScreen>& screen, int index, int playerID,
                              const std::string& key) {
    // The ad was watched: the entry is the player's even if the screen has gone in the meantime.
    Settings::setString(key, kPurchased);
    if (RosterScreen* s = screen.get()) {
        // The index alone is not enough: the id must match too, so a roster that has changed since
        // the offer does not get the wrong entry unlocked.
        if (s->hasEntry(index) && s->Players[index].playerID == playerID) s->Players[index].Locked = false;
        // Redraws whichever entry is shown now, which need not be the one just granted.
        s->InitialPlayerInformation();
        StartMusic();
    }
    RewardOffer::showReward(kVideoRewardText);
}

void RosterScreen::unlockAllPlayers() {
    Settings::Transaction unlocks;
    for (const PlayerAttributes& p : Players)
        Settings::setString(unlockKey(p.playerID), kPurchased);
    InitialPlayerInformation();
}

void RosterScreen::cutmizationActive() {
    StartMusic();
    DoCustmiz.invoke();
}

// ---- leaving ----

void RosterScreen::PlayLevel() {
    const PlayerAttributes* p = current();
    if (!p) return;
    // The play button is hidden for a locked entry, but this operation can also be called by name,
    // so the lock is tested again before anything is stored.
    if (p->Locked) {
        engine::Log::warning(typeName() + ": roster entry " + std::to_string(Current_) +
                             " is locked and cannot be chosen");
        return;
    }
    StartMusic();
    // Stored before the delay starts, so the choice is already in place when the next scene loads.
    storeChoice();
    show(Selection_UI.LoadingScreen, true);
    startSequence(LevelStart());
}

engine::Sequence RosterScreen::LevelStart() {
    co_await engine::WaitForSeconds{kLoadDelay};
    if (ads()) ads()->HideRectBanner();
    const std::string next(SceneName(NextScene));
    ReadyNextScene::NAME_Of_Scene = next;
    async = engine::SceneManager::loadSceneAsync(next);
    // The condition holds only `this`: GCC 12 destroys a temporary of a co_await expression twice, which
    // would release a captured shared_ptr twice.
    co_await engine::WaitUntil{[this] { return !async || async->finished(); }};
}

void RosterScreen::BackBtn() {
    show(Selection_UI.LoadingScreen, true);
    if (ads()) ads()->ShowAdInterstitial();
    if (ads()) ads()->ShowRectBanner();
    // The delay leaves the overlay and the banner up for 5 s; BackScene then hides the banner
    // before it starts the load.
    invoke("BackScene", kLoadDelay);
}

void RosterScreen::BackScene() {
    if (ads()) ads()->HideRectBanner();
    engine::SceneManager::loadSceneAsync(std::string(SceneName(PreviousScene)));
}

void RosterScreen::StartMusic() {
    QV_MangeMusic::playClick();
}
