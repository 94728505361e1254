// Purchases and rewards that change several stored keys, in the real scenes, cut off at each write of
// the store in turn as a process killed there would be: the store keeps each of them whole or not at
// all, never a price without its item or a reward without its unlock.
#include "CountingVfs.h"
#include "RosterFixture.h"

#include "QV_AllData/QV_GameManger.h"
#include "QV_AllData/QV_GameMenu.h"
#include "QV_AllData/RosterScreen.h"
#include "QV_AllData/StoredKeys.h"
#include "Scripts/MainMenu.h"

#include "engine/core/Settings.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using engine::Settings;
using nlohmann::json;

namespace {

class InterruptedPurchaseTest;

struct Purchase {
    const char* name;
    std::vector<std::string> keys;                       // what the purchase changes
    std::function<void(InterruptedPurchaseTest&)> setUp; // a fresh launch, up to the moment before it
    std::function<void(InterruptedPurchaseTest&)> make;  // the player's action
};
void PrintTo(const Purchase& p, std::ostream* os) {
    *os << p.name;
}

class InterruptedPurchaseTest : public RosterFixture, public ::testing::WithParamInterface<Purchase> {
public:
    using RosterFixture::frames;
    using RosterFixture::load;
    using RosterFixture::loadMenu;
    using RosterFixture::press;
    using RosterFixture::returningPlayer;

    // The keys as the store holds them (null when missing).
    static json stored(const std::vector<std::string>& keys) {
        const json all = Settings::all();
        json out = json::object();
        for (const std::string& k : keys)
            out[k] = all.contains(k) ? all[k] : json();
        return out;
    }
    void selectionScreen(const std::string& scene, int entry, int coins) {
        returningPlayer();
        QV_HiddenData::instance.setCoins(coins);
        load(scene);
        frames(2);
        engine::Object::findObjectOfType<RosterScreen>()->UpdatePlayer(entry);
    }
    // The customisation panel with an item of a tab picked and offered for 100 coins.
    void customisation(const std::string& tab, const std::string& bar, int item) {
        returningPlayer();
        QV_HiddenData::instance.setCoins(250);
        load("QV_SelectPlayers");
        frames(2);
        press("Canvas/Selection/Customise");
        press("Canvas/Customize/Tabs/" + tab);
        press("Canvas/Customize/" + bar + "/Item" + std::to_string(item));
    }

    CountingVfs vfs_; // made before the engine opens the store; closed with the engine first
};
Purchase customisationCase(const char* name, const char* tab, const char* bar, const char* buy, int item,
                           std::string (*chosen)(int), std::string (*bought)(int, int)) {
    return {name,
            {StoredKeys::coins, chosen(0), bought(0, item)},
            [=](InterruptedPurchaseTest& t) { t.customisation(tab, bar, item); },
            [=](InterruptedPurchaseTest& t) { t.press(std::string("Canvas/Customize/") + buy); }};
}

TEST_P(InterruptedPurchaseTest, ReachesTheStoreWholeOrNotAtAll) {
    const Purchase& c = GetParam();
    for (long writes = 0;; ++writes) {
        ASSERT_LT(writes, 300) << "the purchase never reached the store whole";
        restart();
        c.setUp(*this);
        const json before = stored(c.keys);
        vfs_.failWritesAfter(writes, SQLITE_IOERR_WRITE); // the process dies at this write
        c.make(*this);
        const json after = stored(c.keys);
        vfs_.failWrites(0);
        ASSERT_NE(after, before) << "the purchase changed none of its keys";
        Settings::close();
        const json kept = stored(c.keys); // what the next launch finds
        ASSERT_TRUE(kept == before || kept == after)
            << "killed at write " << writes << " the store kept " << kept.dump() << "; before "
            << before.dump() << ", after " << after.dump();
        if (kept == after) break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Purchases, InterruptedPurchaseTest,
    ::testing::Values(
        Purchase{"RosterCharacter",
                 {StoredKeys::coins, StoredKeys::UnlockedPlayer(1)},
                 [](InterruptedPurchaseTest& t) { t.selectionScreen("QV_SelectPlayers", 1, 250); },
                 [](InterruptedPurchaseTest& t) { t.press("Canvas/Selection/BuyCoins"); }},
        Purchase{"Bird",
                 {StoredKeys::coins, StoredKeys::UnlockedBirds(1)},
                 [](InterruptedPurchaseTest& t) { t.selectionScreen("QV_SelectBirds", 1, 400); },
                 [](InterruptedPurchaseTest& t) { t.press("Canvas/Selection/BuyCoins"); }},
        customisationCase("Colour", "TabColour", "ColorBar", "BuyColour", 2, &StoredKeys::PlayerColor,
                          &StoredKeys::colorPurchased),
        customisationCase("Tyre", "TabTyres", "TyreBar", "BuyTyre", 2, &StoredKeys::PlayerTyres,
                          &StoredKeys::tyrePurchased),
        customisationCase("Spoiler", "TabSpoiler", "SpoilerBar", "BuySpoiler", 1, &StoredKeys::PlayerSpoilers,
                          &StoredKeys::spoilerPurchased),
        customisationCase("Decal", "TabDecal", "DecalBar", "BuyDecal", 3, &StoredKeys::PlayerDecals,
                          &StoredKeys::decalsPurchased),
        Purchase{"RaceRosterCharacter",
                 {StoredKeys::Gold, "Boxer", StoredKeys::ChoosenCharacter},
                 [](InterruptedPurchaseTest& t) {
                     std::string error;
                     ASSERT_TRUE(engine::SceneManager::useBuild("race", error)) << error;
                     Settings::setInt(StoredKeys::Gold, 600);
                     t.load("RaceMenu");
                     t.frames(20); // the roster is looked at one entry a frame
                     t.press("Canvas/MainWindow/Characters");
                     MainMenu::Instance->ChangeToBoxer();
                     t.press("Canvas/CharacterWindow/Unlock");
                 },
                 [](InterruptedPurchaseTest& t) { t.press("Canvas/Confirm/Box/Yes"); }},
        Purchase{"MissionReward",
                 {StoredKeys::coins, StoredKeys::gems, StoredKeys::Level},
                 [](InterruptedPurchaseTest& t) {
                     QV_HiddenData::instance.CurrentMission = 0;
                     t.load("QV_PlayGame");
                     t.frames(2);
                 },
                 [](InterruptedPurchaseTest&) { QV_GameManger::instance->MissionAccomplishd(); }},
        Purchase{"AdUnlockGrant",
                 {StoredKeys::removeads_, StoredKeys::RemoveAds},
                 [](InterruptedPurchaseTest& t) {
                     InterruptedPurchaseTest::returningPlayer();
                     Settings::setInt(StoredKeys::removeads_, 4);
                     t.loadMenu();
                 },
                 [](InterruptedPurchaseTest&) { QV_GameMenu::instance->Check_Remove_Ads(); }},
        Purchase{"DailyReward",
                 {StoredKeys::coins, StoredKeys::LastReward, StoredKeys::LastRewardTime},
                 [](InterruptedPurchaseTest& t) {
                     Settings::setInt(StoredKeys::oneTime, 1); // today's reward is not claimed yet
                     t.loadMenu();
                 },
                 [](InterruptedPurchaseTest& t) { t.press("Canvas/DailyReward/Panel/Box/Claim"); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
