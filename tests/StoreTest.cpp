#include "MainMenuFixture.h"

#include "QV_AllData/QV_StoreData.h"
#include "engine/core/Log.h"

#include <functional>

using namespace engine;

class StoreTest : public MainMenuFixture {
protected:
    void SetUp() override {
        MainMenuFixture::SetUp();
        returningPlayer();
        loadMenu();
    }
    static QV_StoreData& store() { return *at("Canvas/Shop")->getComponent<QV_StoreData>(); }
    static bool allCharactersUnlocked() {
        for (int i = 0; i < 9; ++i) // the whole roster
            if (Settings::getString(StoredKeys::UnlockedPlayer(i)) != "Purchased") return false;
        return !Settings::hasKey(StoredKeys::UnlockedPlayer(9));
    }
    static bool adsRemoved() { return Settings::getString(StoredKeys::RemoveAds) == "true"; }
    static bool allLevels() { return QV_HiddenData::instance.Mission() == 50; }
};

// Each earned ad adds one to its offer's counter (shown on the menu and on the first-run panel);
// the unlock happens on the ad that reaches the threshold, and the offer's picture goes.
TEST_F(StoreTest, MenuGrantsCountUpToTheirThresholds) {
    struct Case {
        const char* name;
        void (QV_GameMenu::*grant)();
        const char* counter;
        int threshold;
        std::function<bool()> unlocked;
        const char* offer; // the menu's offer button under Canvas/Offers
    };
    const Case cases[] = {
        {"remove ads", &QV_GameMenu::Check_Remove_Ads, StoredKeys::removeads_, 5, adsRemoved, "RemoveAds"},
        {"all characters", &QV_GameMenu::Check_UN_ALL_Players, StoredKeys::UnLockAllPlayers_, 3,
         allCharactersUnlocked, "AllCharacters"},
        {"all levels", &QV_GameMenu::Check_un_levels, StoredKeys::UnLockAlllevels_, 3, allLevels,
         "AllLevels"},
    };
    // The rows share one settings store and nothing is cleared between them, so after the loop the
    // three offers are complete together and the panels can be checked in one go.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string offer = std::string("Canvas/Offers/") + c.offer;
        // Stops one ad short. For the threshold of 5 this makes four calls, and the counter and
        // its label must read 4 with the offer's picture still showing; the fifth call unlocks.
        for (int n = 1; n < c.threshold; ++n)
            (menu().*c.grant)();
        frames(1);
        EXPECT_EQ(Settings::getInt(c.counter), c.threshold - 1);
        EXPECT_EQ(textOf(offer + "/Count"), std::to_string(c.threshold - 1));
        EXPECT_FALSE(c.unlocked());
        EXPECT_TRUE(on(offer + "/InApp"));
        (menu().*c.grant)();
        frames(1);
        EXPECT_EQ(Settings::getInt(c.counter), c.threshold);
        EXPECT_TRUE(c.unlocked());
        EXPECT_FALSE(on(offer + "/InApp"));
    }
    // The same counters feed other panels. The button to watch an ad must be greyed in the running
    // menu, without loading it again.
    EXPECT_FALSE(interactable("Canvas/RemoveAdPanel/Box/Watch"));
    EXPECT_EQ(textOf("Canvas/FirstRunOffers/Box/RemoveAds/Count"), "5");
    EXPECT_EQ(textOf("Canvas/FirstRunOffers/Box/AllLevels/Count"), "3");
}

// The eighth everything-ad sets the coins to exactly 5000 and completes the other counters, but
// leaves "RemoveAds" to the next remove-ads press, which then needs no ad.
TEST_F(StoreTest, EverythingGrantCompletesAllOffers) {
    // An odd balance shows whether the coins are set or added to: it must still be 1234 after
    // seven ads and become 5000 on the eighth, where adding would give 6234.
    QV_HiddenData::instance.setCoins(1234);
    for (int n = 0; n < 7; ++n)
        menu().CheckAll();
    EXPECT_EQ(Settings::getInt(StoredKeys::UnLockAll_), 7);
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 1234);
    EXPECT_FALSE(allLevels());
    menu().CheckAll();
    frames(1);
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 5000);
    EXPECT_EQ(textOf("Canvas/TopLeft/Coins/Value"), "5000");
    EXPECT_EQ(Settings::getInt(StoredKeys::UnLockAll_), 8);
    EXPECT_EQ(Settings::getInt(StoredKeys::removeads_), 5);
    EXPECT_EQ(Settings::getInt(StoredKeys::UnLockAllPlayers_), 3);
    EXPECT_EQ(Settings::getInt(StoredKeys::UnLockAlllevels_), 3);
    // checkAd() already answers 1 although the "RemoveAds" key checked below is still absent, so
    // the two have to be looked at separately.
    EXPECT_EQ(QV_HiddenData::instance.checkAd(), 1);
    EXPECT_TRUE(allLevels());
    EXPECT_TRUE(allCharactersUnlocked());
    EXPECT_FALSE(Settings::hasKey(StoredKeys::RemoveAds));

    // The first press opens the panel and the second asks for the unlock. The counter was already
    // brought to 5 by the eighth ad, so this is enough to store the key.
    press("Canvas/Offers/RemoveAds");
    press("Canvas/RemoveAdPanel/Box/Watch");
    EXPECT_TRUE(adsRemoved());
    EXPECT_FALSE(Log::contains("the offer is not shown"));
}

// A complete offer re-applies its unlock at once, without an ad; an incomplete one needs the ads
// service and counts nothing without it.
TEST_F(StoreTest, MenuOffersApplyCompleteUnlocksWithoutAnAd) {
    // The counter is at 0 here, so the offer needs an ad. The attempt must leave a log message, no
    // count and no unlock.
    press("Canvas/Offers/AllCharacters");
    press("Canvas/PlayerPanel/Box/Watch");
    EXPECT_TRUE(Log::contains("RewardOffer: no ads service"));
    EXPECT_EQ(Settings::getInt(StoredKeys::UnLockAllPlayers_), 0);
    EXPECT_FALSE(allCharactersUnlocked());

    // Writing the threshold stands in for three earned ads. The same button as before now takes
    // the direct way to the unlock.
    Settings::setInt(StoredKeys::UnLockAllPlayers_, 3);
    press("Canvas/PlayerPanel/Box/Watch");
    EXPECT_TRUE(allCharactersUnlocked());
    // The next start greys the all-characters offer.
    loadMenu();
    EXPECT_FALSE(interactable("Canvas/PlayerPanel/Box/Watch"));

    // The combined offer follows the same rule: at 8 it is applied again without counting on to 9,
    // and it still leaves the "RemoveAds" key unwritten.
    Settings::setInt(StoredKeys::UnLockAll_, 8);
    menu().UnLockEverything();
    EXPECT_TRUE(allLevels());
    EXPECT_EQ(QV_HiddenData::instance.checkAd(), 1);
    EXPECT_FALSE(Settings::hasKey(StoredKeys::RemoveAds));
    EXPECT_EQ(Settings::getInt(StoredKeys::UnLockAll_), 8);
}

// Both grants add to the same balance, one from the menu class and one from the store class: 40 +
// 100 + 100 = 240. The label in the menu must follow within a frame.
TEST_F(StoreTest, HundredCoinGrantsAddToTheBalance) {
    QV_HiddenData::instance.setCoins(40);
    QV_GameMenu::Hund100();
    QV_StoreData::hun100();
    frames(1);
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 240);
    EXPECT_EQ(textOf("Canvas/TopLeft/Coins/Value"), "240");
}

// The store applies an unlock only once its counter is complete, and never adds to a counter.
TEST_F(StoreTest, StoreAppliesOnlyCompleteUnlocks) {
    struct Case {
        const char* name;
        void (QV_StoreData::*apply)();
        const char* counter;
        int threshold;
        std::function<bool()> applied;
    };
    const Case cases[] = {
        {"remove ads", &QV_StoreData::removeAds, StoredKeys::removeads_, 5, adsRemoved},
        {"all characters", &QV_StoreData::unlockAllPlayers, StoredKeys::UnLockAllPlayers_, 3,
         allCharactersUnlocked},
        {"all levels", &QV_StoreData::unlockAllLevels, StoredKeys::UnLockAlllevels_, 3, allLevels},
        {"everything", &QV_StoreData::unlockEverything, StoredKeys::UnLockAll_, 8,
         [] {
             // The store's version of this unlock also writes the "RemoveAds" key, which the
             // menu's version leaves out. It brings the three single counters to their thresholds
             // as well.
             return allLevels() && adsRemoved() && allCharactersUnlocked() &&
                    Settings::getInt(StoredKeys::removeads_) == 5 &&
                    Settings::getInt(StoredKeys::UnLockAllPlayers_) == 3 &&
                    Settings::getInt(StoredKeys::UnLockAlllevels_) == 3;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A completed unlock would otherwise carry into the next row and make its check one below
        // the threshold fail.
        Settings::deleteAll();
        QV_HiddenData::instance.setCoins(70);
        Settings::setInt(c.counter, c.threshold - 1);
        (store().*c.apply)();
        EXPECT_FALSE(c.applied());
        EXPECT_EQ(Settings::getInt(c.counter), c.threshold - 1);
        Settings::setInt(c.counter, c.threshold);
        (store().*c.apply)();
        EXPECT_TRUE(c.applied());
        EXPECT_EQ(Settings::getInt(c.counter), c.threshold);
        // The balance stays at 70 in the everything row too: applying it from the store gives no
        // coins, unlike the eighth ad in the menu.
        EXPECT_EQ(QV_HiddenData::instance.Coins(), 70);
        // This key differs from the counter removeads_ by the missing underscore, and the store
        // must not write it.
        EXPECT_FALSE(Settings::hasKey(StoredKeys::removeads));
    }

    // Builds on the balance left by the last row: 70 + 250 = 320.
    store().addCoins(250);
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 320);

    // Coin offers with counters that start over. Below the limit a call changes nothing, so 2
    // stays 2; at the limit it sets the counter back to 0, so 3 becomes 0.
    struct Reset {
        void (QV_StoreData::*op)();
        const char* key;
        int below, atLimit;
    };
    for (const Reset& r : {Reset{&QV_StoreData::FiveThousandCoins, StoredKeys::FiveThousand_, 2, 3},
                           Reset{&QV_StoreData::ThousandCoins, StoredKeys::Thousand_, 1, 2}}) {
        Settings::setInt(r.key, r.below);
        (store().*r.op)();
        EXPECT_EQ(Settings::getInt(r.key), r.below) << r.key;
        Settings::setInt(r.key, r.atLimit);
        (store().*r.op)();
        EXPECT_EQ(Settings::getInt(r.key), 0) << r.key;
    }
}

// Opening the store greys the complete offers, hides their pictures, shows the counters and the
// current balance (also when the balance changed while the store was closed).
TEST_F(StoreTest, StorePanelShowsCountersCompletionAndBalance) {
    const std::string box = "Canvas/Shop/Box/";
    // Opening once with an empty balance and closing again matters: a panel that read the balance
    // only the first time would still show 0 on the second opening.
    press("Canvas/StoreButton");
    frames(1);
    EXPECT_EQ(textOf(box + "Balance/Value"), "0");
    press(box + "Close");

    // Mixes the states: two counters at their thresholds, one at 2 of 3, and the one for levels
    // never written, which must show as 0.
    Settings::setInt(StoredKeys::removeads_, 5);
    Settings::setInt(StoredKeys::UnLockAllPlayers_, 2);
    Settings::setInt(StoredKeys::UnLockAll_, 8);
    QV_HiddenData::instance.setCoins(5000);
    press("Canvas/StoreButton");
    frames(1);
    EXPECT_EQ(textOf(box + "Balance/Value"), "5000");
    EXPECT_EQ(textOf(box + "RemoveAds/Count"), "5");
    EXPECT_EQ(textOf(box + "AllCharacters/Count"), "2");
    EXPECT_EQ(textOf(box + "AllLevels/Count"), "0");
    EXPECT_EQ(textOf(box + "Everything/Count"), "8");
    for (const auto& [row, complete] : {std::pair{"RemoveAds", true},
                                        {"AllCharacters", false},
                                        {"AllLevels", false},
                                        {"Everything", true}}) {
        // A complete offer has both its button greyed and its picture hidden, so one flag per row
        // decides both checks.
        EXPECT_EQ(interactable(box + row + "/Get"), !complete) << row;
        EXPECT_EQ(on(box + row + "/InApp"), !complete) << row;
    }
}
