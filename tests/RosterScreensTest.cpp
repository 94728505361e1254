#include "RosterFixture.h"

#include "QV_AllData/AdUnlocks.h"
#include "QV_AllData/StoredKeys.h"
#include "Tovin_Characters/QV_PlayerCustomiz.h"
#include "engine/anim/Animator.h"
#include "engine/anim/CharacterRig.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace engine;

namespace {
const std::string kSel = "Canvas/Selection/";

std::string runner(int i) {
    return "Showcase/Characters/Runner" + std::to_string(i);
}
std::string bird(int i) {
    return "Showcase/Birds/Bird" + std::to_string(i);
}
// A rig's look (body, colours, cuts and shirt material) as its scene fields.
nlohmann::json lookOf(Component& rig) {
    nlohmann::json out = nlohmann::json::object();
    Fields f(Fields::Mode::Write, out, nullptr);
    rig.fields(f);
    return out;
}
// The templates of a folder under Assets/Scenes/Templates in the order the play scenes list them (by
// name): the race's models, the open world's characters, the birds.
std::vector<std::string> templatesIn(const std::string& folder) {
    std::vector<std::string> paths;
    for (const auto& e :
         std::filesystem::directory_iterator(std::string(PARKOUR_ASSETS_DIR) + "/Scenes/Templates/" + folder))
        paths.push_back("Templates/" + folder + "/" + e.path().filename().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}
} // namespace

class RosterScreensTest : public RosterFixture {
protected:
    static QV_SelectPlayers& players() { return *QV_SelectPlayers::instance; }
    static QV_SelectBirds& birds() { return *QV_SelectBirds::instance; }
    void loadScreen(const std::string& scene) {
        load(scene);
        frames(2);
    }
    // A selection scene with its screen component edited first.
    void loadEdited(const std::string& scene, const std::function<void(nlohmann::json&)>& edit) {
        std::ifstream in(std::string(PARKOUR_ASSETS_DIR) + "/Scenes/" + scene + ".json");
        nlohmann::json doc = nlohmann::json::parse(in);
        for (auto& o : doc["objects"])
            if (o["name"] == "Screen") edit(o["components"][0]);
        const auto file = dataDir / (scene + ".json");
        std::ofstream(file) << doc.dump();
        load(file.string());
        frames(2);
    }
    // What a locked or unlocked entry shows.
    static void expectLocked(bool locked) {
        EXPECT_EQ(on(kSel + "Play"), !locked);
        EXPECT_EQ(on(kSel + "Price"), locked);
        EXPECT_EQ(at(kSel + "Lock")->getComponent<Image>()->enabled(), locked);
        EXPECT_EQ(on(kSel + "Lock/Label"), locked);
    }
    static std::vector<std::string> shownBuyButtons() {
        std::vector<std::string> out;
        for (const char* b : {"BuyCoins", "BuyGems", "BuyVideo"})
            if (on(kSel + b)) out.emplace_back(b);
        return out;
    }
};

// One entry at a time: its model, its page dot lit, its stat bars easing to its stats; previous and next
// only where there is an entry to go to; an index outside the roster is refused.
TEST_F(RosterScreensTest, PagingShowsOneEntryWithItsStatBarsAndControls) {
    struct Case {
        const char* scene;
        std::function<std::string(int)> model;
        std::function<RosterScreen&()> screen;
    };
    const Case cases[] = {
        {"QV_SelectPlayers", runner, []() -> RosterScreen& { return players(); }},
        {"QV_SelectBirds", bird, []() -> RosterScreen& { return birds(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        loadScreen(c.scene);
        RosterScreen& s = c.screen();
        const int n = static_cast<int>(s.Players.size());
        ASSERT_GE(n, 3);
        const auto expectShown = [&](int index) {
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(on(c.model(i)), i == index) << i;
                EXPECT_EQ(on(kSel + "Pages/Dot" + std::to_string(i) + "/Dim"), i != index) << i;
            }
            EXPECT_EQ(on(kSel + "Prev"), index > 0);
            EXPECT_EQ(on(kSel + "Next"), index < n - 1);
            runFor(1.0);
            const PlayerAttributes& p = s.Players[index];
            EXPECT_NEAR(fillOf(kSel + "Stats/Speed/Track/Fill"), p.Speed / 100.0f, 0.01f);
            EXPECT_NEAR(fillOf(kSel + "Stats/Handling/Track/Fill"), p.Health / 100.0f, 0.01f);
            EXPECT_NEAR(fillOf(kSel + "Stats/Acceleration/Track/Fill"), p.Acceleration / 100.0f, 0.01f);
        };
        expectShown(0);
        press(kSel + "Next");
        expectShown(1);
        for (int i = 2; i < n; ++i)
            press(kSel + "Next");
        expectShown(n - 1);
        press(kSel + "Prev");
        expectShown(n - 2);

        for (int bad : {-1, n, 1000}) {
            s.UpdatePlayer(bad);
            EXPECT_EQ(s.Current_, n - 2) << bad;
        }
        EXPECT_TRUE(Log::contains("there is no roster entry"));
        EXPECT_TRUE(on(c.model(n - 2)));
    }
}

// The bars cover the same share of the way in the same game time at 30 and at 120 frames a second,
// and stand still while the game is paused.
TEST_F(RosterScreensTest, StatBarsEaseAlikeAtAnyFrameRate) {
    loadScreen("QV_SelectPlayers");
    Image* bar = at(kSel + "Stats/Speed/Track/Fill")->getComponent<Image>();
    std::vector<float> seen;
    for (double dt : {1.0 / 30.0, 1.0 / 120.0}) {
        bar->fillAmount = 0.0f;
        runFor(0.1, dt);
        seen.push_back(bar->fillAmount);
    }
    EXPECT_GT(seen[0], 0.2f);
    EXPECT_NEAR(seen[0], seen[1], 0.01f);
    Time::setTimeScale(0.0f);
    bar->fillAmount = 0.0f;
    runFor(0.5);
    EXPECT_EQ(bar->fillAmount, 0.0f);
}

// A locked entry shows its price, the lock and the buy button of its way (coins before gems before a
// video; none without a way); an unlocked one shows play and, on the character screen, customise.
TEST_F(RosterScreensTest, EachEntryShowsTheControlsOfItsLockAndUnlockWay) {
    loadScreen("QV_SelectPlayers");
    struct Case {
        const char* name;
        int index;
        std::function<void(PlayerAttributes&)> ways; // applied on top of the scene's entry
        std::vector<std::string> buttons;
        std::string price;
        const char* currency; // the picture beside the price; nullptr for none
    };
    const auto ways = [](bool coins, bool gems, bool video) {
        return [=](PlayerAttributes& p) {
            p.UnlockThroughCoins = coins;
            p.UnlockThroughGems = gems;
            p.UnlockThroughWatchVideo = video;
        };
    };
    const Case cases[] = {
        {"coins", 2, {}, {"BuyCoins"}, "1000", "coin"},
        {"gems", 3, {}, {"BuyGems"}, "20", "gem"},
        {"video", 4, {}, {"BuyVideo"}, "1 AD", nullptr},
        {"all three: coins win", 4, ways(true, true, true), {"BuyCoins"}, "0", "coin"},
        {"gems and video: gems win", 4, ways(false, true, true), {"BuyGems"}, "0", "gem"},
        {"no way: no button", 4, ways(false, false, false), {}, "0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ways) c.ways(players().Players[c.index]);
        players().UpdatePlayer(c.index);
        frames(1);
        expectLocked(true);
        EXPECT_EQ(shownBuyButtons(), c.buttons);
        EXPECT_EQ(textOf(kSel + "Price/Value"), c.price);
        EXPECT_EQ(on(kSel + "Price/Icon"), c.currency != nullptr);
        if (c.currency) {
            EXPECT_EQ(at(kSel + "Price/Icon")->getComponent<Image>()->sprite, c.currency);
        }
        EXPECT_FALSE(on(kSel + "Customise"));
    }
    players().UpdatePlayer(0);
    expectLocked(false);
    EXPECT_TRUE(shownBuyButtons().empty());
    EXPECT_TRUE(on(kSel + "Customise"));

    // The first entry is locked or not by its scene value alone; every other entry by its key alone.
    players().Players[0].Locked = true;
    players().Players[1].Locked = false;
    players().InitialPlayerInformation();
    expectLocked(true);
    players().UpdatePlayer(1);
    expectLocked(true);
    Settings::setString(StoredKeys::UnlockedPlayer(1), "purchased"); // not exactly "Purchased"
    players().InitialPlayerInformation();
    expectLocked(true);
}

// A purchase takes the price once and unlocks the entry; short of coins the no-cash panel shows for
// 2 s of game time and nothing changes (short of gems too).
TEST_F(RosterScreensTest, CoinAndGemPurchasesPayTheirPriceOnce) {
    struct Case {
        const char* name;
        int index;
        int coins, gems;
        bool bought;
        int coinsAfter, gemsAfter;
    };
    const Case cases[] = {
        {"exactly the coins", 1, 100, 0, true, 0, 0}, {"more coins", 2, 1500, 7, true, 500, 7},
        {"coins short", 2, 999, 50, false, 999, 50},  {"gems", 3, 40, 25, true, 40, 5},
        {"gems short", 3, 5000, 19, false, 5000, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::deleteAll();
        loadScreen("QV_SelectPlayers");
        QV_HiddenData::instance.setCoins(c.coins);
        QV_HiddenData::instance.setGems(c.gems);
        players().UpdatePlayer(c.index);
        const std::string buy =
            kSel + (players().Players[c.index].UnlockThroughCoins ? "BuyCoins" : "BuyGems");
        press(buy);
        const std::string key = StoredKeys::UnlockedPlayer(c.index);
        EXPECT_EQ(purchased(key), c.bought);
        EXPECT_EQ(QV_HiddenData::instance.Coins(), c.coinsAfter);
        EXPECT_EQ(QV_HiddenData::instance.Gems(), c.gemsAfter);
        EXPECT_EQ(textOf("Canvas/Balances/Coins/Value"), std::to_string(c.coinsAfter));
        expectLocked(!c.bought);
        EXPECT_EQ(on("Canvas/NoCash"), !c.bought);
        runFor(1.9);
        EXPECT_EQ(on("Canvas/NoCash"), !c.bought);
        runFor(0.2);
        EXPECT_FALSE(on("Canvas/NoCash"));
        // Bought once: a second buy (the button is gone, a call is not) takes nothing.
        players().buyPlayer();
        EXPECT_EQ(QV_HiddenData::instance.Coins(), c.coinsAfter);
        EXPECT_EQ(QV_HiddenData::instance.Gems(), c.gemsAfter);
    }

    // An entry unlocked elsewhere since the last refresh (the menu's unlock-all) is not sold again.
    Settings::deleteAll();
    loadScreen("QV_SelectPlayers");
    QV_HiddenData::instance.setCoins(5000);
    players().UpdatePlayer(5);
    Settings::setString(StoredKeys::UnlockedPlayer(5), "Purchased");
    players().buyPlayer();
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 5000);
    expectLocked(false);
}

// The video grant unlocks the entry the offer was made for, also when it arrives while another entry
// is shown; the reward panel says so.
TEST_F(RosterScreensTest, VideoUnlockGrantsTheEntryItWasOfferedFor) {
    withAds();
    open("QV_SelectPlayers", 3.5);
    players().UpdatePlayer(4);
    press(kSel + "BuyVideo");
    ASSERT_TRUE(on("AdsService/ConfirmPanel"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    players().UpdatePlayer(8); // another video entry is shown when the reward comes
    acceptAndWatch();
    EXPECT_TRUE(purchased(StoredKeys::UnlockedPlayer(4)));
    EXPECT_FALSE(Settings::hasKey(StoredKeys::UnlockedPlayer(8)));
    expectLocked(true);
    EXPECT_EQ(shownBuyButtons(), std::vector<std::string>{"BuyVideo"});
    EXPECT_TRUE(on("AdsService/RewardPanel"));
    EXPECT_EQ(textOf("AdsService/RewardPanel/Box/RewardText"), "Reward Granted ! Purchase Complete");
    press("AdsService/RewardPanel/Box/Ok");
    players().UpdatePlayer(4);
    expectLocked(false);
}

// Refusing the video unlock of an entry and then watching the main menu's 100-coin ad pays the coins
// only: the refused offer's grant went with the refusal.
TEST_F(RosterScreensTest, ARefusedVideoUnlockIsNotGrantedByTheNextAd) {
    returningPlayer(); // the menu opens plainly
    withAds();
    open("QV_SelectPlayers", 3.5);
    players().UpdatePlayer(4);
    press(kSel + "BuyVideo");
    ASSERT_TRUE(on("AdsService/ConfirmPanel"));
    press("AdsService/ConfirmPanel/Box/No");
    open("QV_GameMenu", 0.5);
    const int coins = QV_HiddenData::instance.Coins();
    press("Canvas/Offers/HundredCoins");
    ASSERT_TRUE(on("AdsService/ConfirmPanel"));
    acceptAndWatch();
    EXPECT_EQ(QV_HiddenData::instance.Coins(), coins + 100);
    EXPECT_FALSE(purchased(StoredKeys::UnlockedPlayer(4)));
}

// Without a rewarded ad an interstitial is shown and the entry unlocked at once; without either the
// no-ad message shows and nothing is granted.
TEST_F(RosterScreensTest, VideoUnlockFallsBackToAnInterstitialOrTheNoAdMessage) {
    struct Case {
        const char* name;
        bool interstitial;
    };
    for (const Case c : {Case{"interstitial", true}, Case{"no ad", false}}) {
        SCOPED_TRACE(c.name);
        restart();
        withAds(false, c.interstitial);
        open("QV_SelectBirds", 3.5);
        birds().UpdatePlayer(3);
        press(kSel + "BuyVideo");
        EXPECT_EQ(purchased(StoredKeys::UnlockedBirds(3)), c.interstitial);
        EXPECT_EQ(on("AdsService/MessagePanel"), !c.interstitial);
        EXPECT_EQ(static_cast<bool>(ads::AdDisplay::current()), c.interstitial);
        EXPECT_FALSE(Settings::hasKey(StoredKeys::UnlockedPlayer(3))); // the bird screen's own key
        ads::AdDisplay::close();
        step(2);
    }
}

// Three watched ads open every character of the roster; the offer's picture goes, its button greys
// from the next frame, and the shown entry is shown unlocked at once. Once complete the offer applies
// the unlock again without an ad, also to an entry whose id lies outside the roster's.
TEST_F(RosterScreensTest, UnlockAllByAdsOpensEveryCharacter) {
    loadScreen("QV_SelectPlayers");
    players().UpdatePlayer(3);
    players().Check_UN_ALL_Players();
    players().Check_UN_ALL_Players();
    frames(1);
    EXPECT_EQ(textOf(kSel + "UnlockAll/Button/Count"), "2");
    EXPECT_TRUE(interactable(kSel + "UnlockAll/Button"));
    EXPECT_FALSE(purchased(StoredKeys::UnlockedPlayer(3)));
    players().Check_UN_ALL_Players();
    // The menu's and the store's unlock, which know no screen, open the same roster.
    ASSERT_EQ(players().Players.size(), static_cast<size_t>(AdUnlocks::kRosterCharacters));
    for (const auto& entry : players().Players)
        EXPECT_LT(entry.playerID, AdUnlocks::kRosterCharacters);
    for (int id = 0; id <= 8; ++id)
        EXPECT_TRUE(purchased(StoredKeys::UnlockedPlayer(id))) << id;
    for (int i = 0; i < 9; ++i) {
        players().UpdatePlayer(i);
        expectLocked(false);
    }
    EXPECT_FALSE(on(kSel + "UnlockAll"));
    expectLocked(false);
    frames(1);
    EXPECT_FALSE(at(kSel + "UnlockAll/Button")->getComponent<Button>()->interactable);

    Settings::deleteKey(StoredKeys::UnlockedPlayer(4));
    players().UnLockAllPlayer();
    EXPECT_TRUE(purchased(StoredKeys::UnlockedPlayer(4)));
    EXPECT_EQ(Settings::getInt(StoredKeys::UnLockAllPlayers_), 3);

    loadEdited("QV_SelectPlayers", [](nlohmann::json& c) { c["Players"][8]["playerID"] = 12; });
    players().UnLockAllPlayer();
    EXPECT_TRUE(purchased(StoredKeys::UnlockedPlayer(12)));
    players().UpdatePlayer(8);
    expectLocked(false);
}

// The wheel's character prize unlocks character 2 when the screen starts, shown unlocked at once even
// when it is the entry shown first; a first entry outside the roster is reported and entry 0 shown.
TEST_F(RosterScreensTest, StartAppliesTheWheelPrizeAndCorrectsTheFirstEntry) {
    Settings::setInt(StoredKeys::spinambulance, 1);
    loadEdited("QV_SelectPlayers", [](nlohmann::json& c) { c["Current_"] = 2; });
    EXPECT_TRUE(purchased(StoredKeys::UnlockedPlayer(2)));
    EXPECT_EQ(players().Current_, 2);
    expectLocked(false);

    loadEdited("QV_SelectPlayers", [](nlohmann::json& c) { c["Current_"] = 99; });
    EXPECT_TRUE(Log::contains("Current_ 99 is outside the roster of 9"));
    EXPECT_EQ(players().Current_, 0);
    EXPECT_TRUE(on(runner(0)));
}

// Play stores the shown roster index (not its id) and the screen's start flags; the next scene comes
// 5 s later behind the loading overlay. A locked entry is not chosen.
TEST_F(RosterScreensTest, PlayStoresTheRosterIndexAndLoadsTheNextScene) {
    Settings::setInt(StoredKeys::onamb, 1);
    Settings::setString(StoredKeys::PlayerName, "Ana");
    Settings::setString(StoredKeys::UnlockedPlayer(7), "Purchased");
    loadEdited("QV_SelectPlayers", [](nlohmann::json& c) { c["Players"][3]["playerID"] = 7; });
    EXPECT_EQ(Settings::getInt(StoredKeys::oneTime), 1);
    EXPECT_EQ(Settings::getInt(StoredKeys::onamb), 0);
    EXPECT_TRUE(on("Environment"));
    EXPECT_FALSE(on("Canvas/Loading"));
    EXPECT_EQ(textOf(kSel + "PlayerName"), "Ana");

    players().UpdatePlayer(3);
    expectLocked(false);
    press(kSel + "Play");
    EXPECT_EQ(QV_HiddenData::instance.finalPlayer(), 3);
    EXPECT_EQ(Settings::getInt(StoredKeys::ChoosenCharacter), 3);
    EXPECT_TRUE(on("Canvas/Loading"));
    runFor(4.8);
    EXPECT_EQ(scene(), "QV_SelectPlayers");
    runFor(0.4);
    ASSERT_EQ(scene(), "QV_SelectBirds");
    EXPECT_EQ(ReadyNextScene::NAME_Of_Scene, "QV_SelectBirds");
    EXPECT_TRUE(on("Sky"));
    EXPECT_TRUE(on("Environment"));

    birds().UpdatePlayer(2); // locked
    birds().PlayLevel();
    EXPECT_FALSE(on("Canvas/Loading"));
    EXPECT_FALSE(Settings::hasKey(StoredKeys::selectedBird));
    Settings::setString(StoredKeys::UnlockedBirds(1), "Purchased");
    birds().UpdatePlayer(1);
    press(kSel + "Play");
    EXPECT_EQ(QV_HiddenData::instance.finalBird(), 1);
    EXPECT_EQ(QV_HiddenData::instance.finalPlayer(), 3);
    runFor(5.2);
    EXPECT_EQ(scene(), "QV_MissionSelectionData");

    const std::vector<std::string> events = loggedEvents();
    const auto count = [&](const char* e) { return std::count(events.begin(), events.end(), e); };
    EXPECT_EQ(count("PlayerSelection"), 1);
    EXPECT_EQ(count("PlayerSelection3"), 1);
    EXPECT_EQ(count("BirdsSelection"), 1);
}

// Back stores nothing and loads the previous scene 5 s later.
TEST_F(RosterScreensTest, BackLoadsThePreviousSceneLater) {
    struct Case {
        const char* scene;
        const char* previous;
    };
    for (const Case c :
         {Case{"QV_SelectPlayers", "QV_GameMenu"}, Case{"QV_SelectBirds", "QV_SelectPlayers"}}) {
        SCOPED_TRACE(c.scene);
        loadScreen(c.scene);
        press(kSel + "Next");
        press(kSel + "Back");
        EXPECT_TRUE(on("Canvas/Loading"));
        runFor(4.8);
        EXPECT_EQ(scene(), c.scene);
        runFor(0.4);
        EXPECT_EQ(scene(), c.previous);
        EXPECT_FALSE(Settings::hasKey(StoredKeys::selectedPlayer));
        EXPECT_FALSE(Settings::hasKey(StoredKeys::selectedBird));
    }
}

// The play scenes index their own lists with the stored roster index: roster entry i wears the look of
// the open world's character i and the race's character i (the same rig, the same shirt material, so a
// colour painted here shows there), and bird i is the open world's bird i. Each is a rig that animates,
// and a character's colour 0 is its own shirt's.
TEST_F(RosterScreensTest, EachEntryLooksLikeThePlaySceneModelsOfItsIndex) {
    struct Case {
        const char* scene;
        std::function<RosterScreen&()> screen;
        std::vector<std::vector<std::string>> lists;
        const char* state; // the animator's state when shown
    };
    const Case cases[] = {
        {"QV_SelectPlayers",
         []() -> RosterScreen& { return players(); },
         {templatesIn("OpenWorld"), templatesIn("Characters")},
         "Idle"},
        {"QV_SelectBirds", []() -> RosterScreen& { return birds(); }, {templatesIn("Birds")}, "Perch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        loadScreen(c.scene);
        RosterScreen& screen = c.screen();
        for (int i = 0; i < static_cast<int>(screen.Players.size()); ++i) {
            SCOPED_TRACE(i);
            screen.UpdatePlayer(i);
            frames(2);
            Object* shown = screen.Players[i].PlayerObject.get();
            ASSERT_NE(shown, nullptr);
            auto* rig = shown->getComponent<CharacterRig>();
            ASSERT_NE(rig, nullptr);
            EXPECT_EQ(shown->getComponent<Animator>()->currentStateInfo().name, c.state);
            for (const auto& list : c.lists) {
                ASSERT_LT(i, static_cast<int>(list.size()));
                Object* model = Template::load(list[i])->instantiate();
                EXPECT_EQ(lookOf(*rig), lookOf(*model->getComponent<CharacterRig>())) << list[i];
                Object::destroy(model);
            }
            if (rig->body != RigBody::Humanoid) continue;
            ASSERT_TRUE(rig->shirtMaterial);
            EXPECT_EQ(rig->shirtMaterial->color, rig->look.shirt);
            const auto* holder = shown->getComponent<QV_PlayerCustomiz>();
            ASSERT_NE(holder, nullptr);
            EXPECT_EQ(holder->defaultColor, rig->look.shirt);
            ASSERT_EQ(holder->paint.size(), 1u);
            EXPECT_EQ(holder->paint[0].material, rig->shirtMaterial.material);
        }
    }
}
