/*
 * Checks that a player's saved numbers go straight through to the settings store, that stored key
 * names cannot collide, and that balances clamp instead of overflowing. The later tests build on
 * this: writing a balance raises an event, and the label components listening to it rewrite their
 * text. The last two cover a music player that outlives scene loads and a component that switches
 * its object off after a delay. Profile, events and music player are reached through statics, so
 * the tests share them and the order of steps inside a test matters.
 */
#include "GameScenesFixture.h"

#include "QV_AllData/HideTime.h"
#include "QV_AllData/QV_CashVariations.h"
#include "QV_AllData/QV_MangeMusic.h"
#include "QV_AllData/StoredKeys.h"
#include "engine/ui/Text.h"

#include <climits>
#include <set>

using engine::Settings;

namespace {
QV_HiddenData& profile() {
    return QV_HiddenData::instance;
}
} // namespace

class PlayerProfileTest : public GameScenesFixture {};

TEST_F(PlayerProfileTest, PropertiesReadTheirDefaultAndWriteTheirKey) {
    // Getter and setter are held as member pointers, so one loop can drive every property through
    // the same steps.
    struct Case {
        const char* key;
        int fresh;
        int (QV_HiddenData::*get)() const;
        void (QV_HiddenData::*set)(int);
    };
    const Case cases[] = {
        {"coins", 0, &QV_HiddenData::Coins, &QV_HiddenData::setCoins},
        {"gems", 0, &QV_HiddenData::Gems, &QV_HiddenData::setGems},
        {"selectedPlayer", 0, &QV_HiddenData::finalPlayer, &QV_HiddenData::setFinalPlayer},
        {"selectedBird", 0, &QV_HiddenData::finalBird, &QV_HiddenData::setFinalBird},
        {"Level", 1, &QV_HiddenData::Mission, &QV_HiddenData::setMission},
        {"LevelRunner", 1, &QV_HiddenData::MissionRunner, &QV_HiddenData::setMissionRunner},
        {"playMode", 1, &QV_HiddenData::ModeID, &QV_HiddenData::setModeID},
        {"removeads", 0, &QV_HiddenData::checkAd, &QV_HiddenData::setCheckAd},
    };
    for (const Case& c : cases) {
        // Has to come before the first write: the default shows only while the key is absent from
        // the settings.
        EXPECT_EQ((profile().*c.get)(), c.fresh) << c.key;
        (profile().*c.set)(-7); // no range check
        // The fallback 99 differs from the written -7, so a setter that wrote to another key would
        // show up here.
        EXPECT_EQ(Settings::getInt(c.key, 99), -7) << c.key;
        Settings::setInt(c.key, 41); // read through at every get: nothing cached
        EXPECT_EQ((profile().*c.get)(), 41) << c.key;
    }
    EXPECT_EQ(&QV_HiddenData::Instance(), &profile());
    EXPECT_EQ(profile().CurrentPlayer, 2);
}

// Without the separator, character 11 with item 2 and character 1 with item 12 would both end in
// "112", and buying one would unlock the other. Keys of one-digit characters have no separator, so
// "colorPurchased112" can only mean character 1, item 12.
TEST_F(PlayerProfileTest, CompositeKeysJoinDecimalNumbersAndNeverMeet) {
    const std::pair<std::string, std::string> cases[] = {
        {StoredKeys::UnlockedPlayer(1), "UnlockedPlayer1"},
        {StoredKeys::UnlockedPlayer(12), "UnlockedPlayer12"},
        {StoredKeys::UnlockedBirds(0), "UnlockedBirds0"},
        {StoredKeys::PlayerColor(3), "PlayerColor3playerStats"},
        {StoredKeys::PlayerDecals(16), "PlayerDecals16"},
        {StoredKeys::tyrePurchased(4, 2), "tyrePurchased42"},
        {StoredKeys::colorPurchased(3, 4), "colorPurchased34"},
        {StoredKeys::colorPurchased(1, 12), "colorPurchased112"},
        // Characters past 9 are followed by a separator, so that they do not meet the keys above.
        {StoredKeys::colorPurchased(11, 2), "colorPurchased11_2"},
        {StoredKeys::spoilerPurchased(12, 0), "spoilerPurchased12_0"},
        {StoredKeys::decalsPurchased(-1, 2), "decalsPurchased-1_2"},
        {StoredKeys::oneTime, "1time"},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(key, expected);

    // insert() reports false for a key already in the set, so a single clash between any two pairs
    // fails, and the message names the second pair.
    std::set<std::string> keys;
    for (int id = -2; id <= 120; ++id)
        for (int item = 0; item <= 120; ++item)
            EXPECT_TRUE(keys.insert(StoredKeys::tyrePurchased(id, item)).second) << id << " " << item;
}

// Balances saturate: adding stops at the largest int, taking away stops at 0, and a balance already
// below 0 is not taken further down.
TEST_F(PlayerProfileTest, BalancesAddWithSaturation) {
    struct Case {
        int balance, amount, result;
    };
    // The sum has to be judged without overflowing int: INT_MAX - 50 plus 100 stops at INT_MAX,
    // while INT_MIN plus INT_MAX fits and gives -1. The floor of 0 applies only to a balance that
    // starts at 0 or above: 100 - 250 gives 0, but -7 - 5 stays -7.
    const Case cases[] = {
        {0, 100, 100},
        {250, 0, 250},
        {INT_MAX - 100, 100, INT_MAX},
        {INT_MAX - 50, 100, INT_MAX},
        {INT_MAX, 1, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {100, -30, 70},
        {100, -100, 0},
        {100, -250, 0},
        {0, INT_MIN, 0},
        {INT_MAX, INT_MIN, 0},
        {-7, 10, 3},
        {-7, -5, -7},
        {INT_MIN, -1, INT_MIN},
        {INT_MIN, INT_MAX, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.amount));
        EXPECT_EQ(QV_HiddenData::addToBalance(c.balance, c.amount), c.result);
        // The setter stores the number as it is, which lets the negative starting balances reach
        // addCoins unchanged.
        profile().setCoins(c.balance);
        profile().addCoins(c.amount);
        EXPECT_EQ(profile().Coins(), c.result);
        profile().setGems(c.balance);
        profile().addGems(c.amount);
        EXPECT_EQ(profile().Gems(), c.result);
    }
    // Keeps the function usable in constant expressions, where a signed overflow inside it would
    // not compile.
    static_assert(QV_HiddenData::addToBalance(INT_MAX, 5) == INT_MAX);
}

// Labels made in code: switched off while their fields are set, as a scene would have them.
class BalanceLabelsTest : public GameScenesFixture {
protected:
    struct Label {
        engine::Object* object;
        engine::Text* text;
    };
    // Both text fields point at the same Text, so a label that follows the two balances reveals
    // which one it shows. The "-" marks a text that no label has written.
    Label makeLabel(const char* name, bool cash, bool diamond) {
        engine::Object* o = engine::Object::create(name);
        o->setActive(false);
        auto* text = o->addComponent<engine::Text>();
        text->text = "-";
        auto* label = o->addComponent<QV_CashVariations>();
        label->cash = cash;
        label->Diamond = diamond;
        label->CashText = text;
        label->DiamondText = text;
        o->setActive(true);
        return {o, text};
    }
};

TEST_F(BalanceLabelsTest, EachLabelFollowsOnlyItsBalance) {
    profile().setCoins(5); // nobody listens yet: stored, nothing raised
    // The event is static, so a listener left behind by earlier code would be counted here.
    EXPECT_EQ(QV_HiddenData::allCashUpdate.count(), 0u);
    profile().setGems(3);
    const Label coins = makeLabel("Coins", true, false);
    const Label gems = makeLabel("Gems", false, true);
    const Label both = makeLabel("Both", true, true);
    const Label none = makeLabel("None", false, false);
    frames(1); // first frame: each label shows its balance once
    EXPECT_EQ(coins.text->text, "5");
    EXPECT_EQ(gems.text->text, "3");
    EXPECT_EQ(both.text->text, "5");
    EXPECT_EQ(none.text->text, "-");

    // 5 - 12 is stored as -7, since setting does not clamp. No frame runs before the checks: the
    // labels are updated inside the setter call.
    profile().setCoins(profile().Coins() - 12);
    EXPECT_EQ(coins.text->text, "-7");
    EXPECT_EQ(both.text->text, "-7");
    EXPECT_EQ(gems.text->text, "3");

    profile().setGems(1234567);
    EXPECT_EQ(gems.text->text, "1234567");
    EXPECT_EQ(both.text->text, "-7"); // coins only

    // Switched off: no longer follows, and keeps its last text when switched on again.
    coins.object->setActive(false);
    profile().setCoins(100);
    coins.object->setActive(true);
    EXPECT_EQ(coins.text->text, "-7");
    profile().setCoins(101);
    EXPECT_EQ(coins.text->text, "101");

    // Adding raises the same events: each label shows its saturated balance.
    profile().addCoins(INT_MAX);
    EXPECT_EQ(coins.text->text, "2147483647");
    EXPECT_EQ(gems.text->text, "1234567");
    // 1234567 - 2000000 would be negative, so the balance stops at 0.
    profile().addGems(-2000000);
    EXPECT_EQ(gems.text->text, "0");

    // Destroyed labels leave the events.
    for (const Label& l : {coins, gems, both, none})
        engine::Object::destroy(l.object);
    // Destruction takes effect at the end of a frame, so the listener counts are checked only
    // after one has run.
    frames(1);
    EXPECT_EQ(QV_HiddenData::allCashUpdate.count(), 0u);
    EXPECT_EQ(QV_HiddenData::allDaimondUpdate.count(), 0u);
    // Raises the event with no label left; a subscription that outlived its label would be called
    // here.
    profile().setCoins(1);
}

class MusicPlayerTest : public GameScenesFixture {};

TEST_F(MusicPlayerTest, TheFirstPlayerWinsAndKeepsItsMusic) {
    using engine::AudioDevice;
    load("QV_SplashScene");
    frames(1);
    // Held as a Ref across the next load, to compare the surviving player with the one that came
    // first.
    const engine::Ref<QV_MangeMusic> first = QV_MangeMusic::instance;
    ASSERT_TRUE(first);
    EXPECT_EQ(AudioDevice::playCount("MenuMusic"), 1);
    EXPECT_TRUE(on("MusicPlayer/GameMenuMusic"));
    EXPECT_FALSE(on("MusicPlayer/GamePlayMusic"));

    // Another scene holding a player (the splash again): the copy goes, the music goes on.
    load("QV_SplashScene");
    frames(2);
    EXPECT_EQ(QV_MangeMusic::instance, first);
    EXPECT_EQ(engine::Object::findObjectsOfType<QV_MangeMusic>(true).size(), 1u);
    // Still 1: neither the discarded copy nor the kept player started the menu music again.
    EXPECT_EQ(AudioDevice::playCount("MenuMusic"), 1);

    first->playGamePlayMusic();
    EXPECT_FALSE(on("MusicPlayer/GameMenuMusic"));
    EXPECT_TRUE(on("MusicPlayer/GamePlayMusic"));
    EXPECT_EQ(AudioDevice::playCount("GameplayMusic"), 1);

    QV_MangeMusic::playClick();
    first->btnclicksound_Onshot(nullptr); // no clip: nothing
    EXPECT_EQ(AudioDevice::playCount("Click"), 1);

    // The selection screens click through the kept player.
    load("QV_SelectPlayers");
    frames(1);
    press("Canvas/Selection/Next");
    EXPECT_EQ(AudioDevice::playCount("Click"), 2);
    // The scene change did not restart the gameplay music.
    EXPECT_EQ(AudioDevice::playCount("GameplayMusic"), 1);
}

class HideTimeTest : public GameScenesFixture {};

TEST_F(HideTimeTest, SwitchesItsObjectOffAfterItsTimeOfGameTime) {
    engine::Object* o = engine::Object::create("Hint");
    o->setActive(false);
    o->addComponent<HideTime>()->time = 1.0f;
    o->setActive(true);

    engine::Time::setTimeScale(0.0f); // paused: game time stands still
    // Twice the wait of 1 second, so a timer running on unscaled time would have switched the
    // object off.
    runFor(2.0);
    EXPECT_TRUE(o->activeSelf());
    engine::Time::setTimeScale(1.0f);
    runFor(0.5);
    o->setActive(false); // switching off drops the wait...
    o->setActive(true);  // ...and switching on starts a full one
    // 0.5 + 0.9 = 1.4 seconds since the first wait began, past its end, yet only 0.9 into the new
    // one. The next 0.2 brings that to 1.1 and the object goes off.
    runFor(0.9);
    EXPECT_TRUE(o->activeSelf());
    runFor(0.2);
    EXPECT_FALSE(o->activeSelf());
}
