#include "MainMenuFixture.h"

#include "DailyRewards/DailyRewardUI.h"
#include "DailyRewards/DailyRewards.h"
#include "DailyRewards/DailyRewardsInterface.h"
#include "engine/core/Log.h"

#include <fstream>
#include <nlohmann/json.hpp>

using namespace engine;
using std::chrono::hours;

namespace {
const std::string kPanel = "Canvas/DailyReward/Panel";
const std::string kBox = kPanel + "/Box/";

RewardTime ticks(std::chrono::system_clock::time_point t) {
    return std::chrono::floor<RewardTicks>(t);
}
} // namespace

class DailyRewardTest : public MainMenuFixture {
protected:
    static DailyRewards& core() { return *at("Canvas/DailyReward")->getComponent<DailyRewards>(); }
    static DailyRewardsInterface& panel() {
        return *at("Canvas/DailyReward")->getComponent<DailyRewardsInterface>();
    }
    static DailyRewardState stateOf(int day) {
        return at(kBox + "Day" + std::to_string(day))->getComponent<DailyRewardUI>()->state;
    }
    // A claim of `day` made at the fixture's time plus `offset`.
    static void storeClaim(int day, hours offset = hours(0)) {
        Settings::setInt(StoredKeys::oneTime, 1);
        Settings::setInt(StoredKeys::LastReward, day);
        Settings::setString(StoredKeys::LastRewardTime, DailyRewards::formatTime(ticks(kT0 + offset), 0));
    }
    // The menu scene with the daily reward panel's test switch set.
    void loadDebugMenu() {
        std::ifstream in(std::string(PARKOUR_ASSETS_DIR) + "/Scenes/QV_GameMenu.json");
        nlohmann::json scene = nlohmann::json::parse(in);
        bool found = false;
        std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& o) {
            for (auto& c : o["components"])
                if (c["type"] == "DailyRewardsInterface") c["isDebug"] = found = true;
            if (o.contains("children"))
                for (auto& ch : o["children"])
                    walk(ch);
        };
        for (auto& o : scene["objects"])
            walk(o);
        ASSERT_TRUE(found);
        const auto file = dataDir / "DebugMenu.json";
        std::ofstream(file) << scene.dump();
        load(file.string());
        frames(2);
    }
};

// Hours since the last claim decide the day: under 24 nothing, 24 to 47 the next day, 48 or more
// day 1 again; after the last day of the cycle comes day 1. A last claim ahead of the clock (the clock
// set back) means no time has passed.
TEST_F(DailyRewardTest, DayFollowsTheHoursSinceTheLastClaim) {
    struct Case {
        int lastDay;
        int hoursLater;
        int available;
    };
    const Case cases[] = {
        {2, 0, 0},  {2, 10, 0},  {2, 23, 0}, {2, 24, 3},  {2, 30, 3},   {2, 47, 3}, {2, 48, 1},
        {2, 50, 1}, {2, 400, 1}, {2, -1, 0}, {2, -30, 0}, {2, -400, 0}, {7, 25, 1}, {6, 25, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.lastDay) + ", " + std::to_string(c.hoursLater) + " h later");
        Settings::deleteAll();
        storeClaim(c.lastDay, hours(-c.hoursLater));
        loadMenu();
        ASSERT_EQ(core().rewards.size(), 7u);
        EXPECT_EQ(core().availableReward, c.available);
        // (switched on or off inside the panel, which may itself be closed)
        EXPECT_EQ(at(kBox + "Claim")->activeSelf(), c.available > 0);
        EXPECT_EQ(at(kBox + "Close")->activeSelf(), c.available == 0);
        EXPECT_EQ(on(kPanel), c.available > 0); // the panel opens by itself only with a day to claim
        const int claimedUpTo = c.available == 0 || c.available == c.lastDay + 1 ? c.lastDay : 0;
        for (int day = 1; day <= 7; ++day)
            EXPECT_EQ(stateOf(day), day == c.available   ? DailyRewardState::UNCLAIMED_AVAILABLE
                                    : day <= claimedUpTo ? DailyRewardState::CLAIMED
                                                         : DailyRewardState::UNCLAIMED_UNAVAILABLE)
                << "day " << day;
        if (c.available == 0) {
            EXPECT_EQ(textOf(kBox + "Status"), "");
        }
    }
}

// A fresh install claims day 1 (100 coins) from the panel; the next day comes 24 h later and pays
// its own amount; the doubling operation doubles the last coin reward each time.
TEST_F(DailyRewardTest, ClaimingPaysCoinsAndWaitsADay) {
    Settings::setInt(StoredKeys::oneTime, 1);
    loadMenu();
    ASSERT_TRUE(on(kPanel));
    EXPECT_EQ(textOf(kBox + "Status"), "You can claim your reward!");
    EXPECT_EQ(textOf("Canvas/DailyHint"), "You can claim your reward!");
    EXPECT_EQ(textOf(kBox + "Day3/Day"), "Day 3");
    EXPECT_EQ(textOf(kBox + "Day3/Amount"), "200");
    press(kBox + "Claim");
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 100);
    EXPECT_EQ(textOf("Canvas/TopLeft/Coins/Value"), "100");
    EXPECT_EQ(Settings::getInt(StoredKeys::LastReward), 1);
    const auto stored = DailyRewards::parseTime(Settings::getString(StoredKeys::LastRewardTime));
    ASSERT_TRUE(stored);
    EXPECT_LT(std::chrono::abs(*stored - ticks(kT0)), std::chrono::seconds(1));
    EXPECT_EQ(Settings::getInt(StoredKeys::DebugTime), 0);
    ASSERT_TRUE(on(kPanel + "/RewardPopup"));
    EXPECT_EQ(textOf(kPanel + "/RewardPopup/Box/Text"), "You got 100 Coins!");
    EXPECT_EQ(stateOf(1), DailyRewardState::CLAIMED);
    EXPECT_TRUE(on(kBox + "Day1/Claimed"));
    EXPECT_FALSE(on(kBox + "Claim"));
    EXPECT_TRUE(on(kBox + "Close"));

    panel().DoubleCoinsReward();
    panel().DoubleCoinsReward();
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 100 + 200 + 400);

    // A second claim the same day is refused.
    core().GiveRewardDon();
    EXPECT_TRUE(Log::contains("Error! The player is trying to claim the same reward twice."));
    EXPECT_EQ(Settings::getInt(StoredKeys::LastReward), 1);

    press(kPanel + "/RewardPopup/Box/Ok");
    EXPECT_FALSE(on(kPanel));
    runFor(1.0);
    EXPECT_EQ(core().availableReward, 0);

    // A day later (the device wakes with a new time) day 2 becomes claimable by itself.
    Device::setClockOverride(kT0 + hours(25));
    core().onApplicationPause(false);
    frames(1);
    EXPECT_EQ(core().availableReward, 2);
    EXPECT_EQ(stateOf(2), DailyRewardState::UNCLAIMED_AVAILABLE);
    press("Canvas/TopRight/Daily");
    press(kBox + "Claim");
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 700 + 150);
    EXPECT_EQ(Settings::getInt(StoredKeys::LastReward), 2);
}

// The line beside the daily button repeats the panel's status, so it shows only while the panel is shut.
TEST_F(DailyRewardTest, ClaimHintBesideTheButtonOnlyWhileThePanelIsShut) {
    Settings::setInt(StoredKeys::oneTime, 1);
    loadMenu();
    const Text* hint = at("Canvas/DailyHint")->getComponent<Text>();
    ASSERT_TRUE(on(kPanel));
    EXPECT_EQ(hint->text, "You can claim your reward!");
    EXPECT_FALSE(hint->isActiveAndEnabled());
    press(kBox + "CloseWindow");
    ASSERT_FALSE(on(kPanel));
    EXPECT_TRUE(hint->isActiveAndEnabled());
    EXPECT_EQ(hint->text, "You can claim your reward!");
    press("Canvas/TopRight/Daily");
    ASSERT_TRUE(on(kPanel));
    EXPECT_FALSE(hint->isActiveAndEnabled());
}

// A last claim ahead of the clock pays nothing at once: the wait for the next day starts when the
// stored time is really behind, whether the clock was set back or the claim was stored under a test
// offset that a normal build does not add.
TEST_F(DailyRewardTest, ClaimAheadOfTheClockWaitsUntilItIsReallyBehind) {
    const auto wakeAt = [&](hours later) {
        Device::setClockOverride(kT0 + later);
        core().onApplicationPause(false); // the device wakes with the new time
        frames(1);
        return core().availableReward;
    };
    storeClaim(2, hours(30)); // claimed, then the clock was set back 30 h
    loadMenu();
    EXPECT_EQ(core().availableReward, 0);
    EXPECT_FALSE(on(kPanel));
    EXPECT_GT(core().GetTimeDifference(), std::chrono::hours(24));
    EXPECT_EQ(wakeAt(hours(30)), 0);
    EXPECT_EQ(wakeAt(hours(53)), 0);
    EXPECT_EQ(wakeAt(hours(54)), 3);
    EXPECT_EQ(Settings::getInt(StoredKeys::LastReward), 2);

    // Claimed in a debug build one day ahead; a normal build ignores the offset.
    Settings::deleteAll();
    Device::setClockOverride(kT0);
    Settings::setInt(StoredKeys::oneTime, 1);
    Settings::setInt(StoredKeys::DebugTime, 24);
    loadDebugMenu();
    press(kBox + "Claim");
    ASSERT_EQ(Settings::getInt(StoredKeys::LastReward), 1);
    loadMenu();
    EXPECT_EQ(core().availableReward, 0);
    EXPECT_FALSE(on(kBox + "Claim"));
    EXPECT_EQ(wakeAt(hours(47)), 0);
    EXPECT_EQ(wakeAt(hours(49)), 2);
    EXPECT_EQ(QV_HiddenData::instance.Coins(), 100);
}

// A damaged record of the last claim neither crashes nor blocks the panel: it counts as never
// claimed, says what is wrong, and the next claim stores a sound record.
TEST_F(DailyRewardTest, DamagedRecordCountsAsNeverClaimed) {
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"garbage time", [] { Settings::setString(StoredKeys::LastRewardTime, "yesterday"); }},
        {"no such month",
         [] { Settings::setString(StoredKeys::LastRewardTime, "2024-13-05T12:00:00.0000000+00:00"); }},
        {"locale format", [] { Settings::setString(StoredKeys::LastRewardTime, "05/03/2024 12:00:00"); }},
        {"day beyond the cycle", [] { Settings::setInt(StoredKeys::LastReward, 99); }},
        {"negative day", [] { Settings::setInt(StoredKeys::LastReward, -4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::deleteAll();
        Log::clear();
        storeClaim(2, hours(-1));
        c.damage();
        loadMenu();
        EXPECT_TRUE(Log::contains("DailyRewards: the stored last claim is damaged"));
        EXPECT_EQ(core().availableReward, 1);
        ASSERT_TRUE(on(kBox + "Claim"));
        for (int day = 2; day <= 7; ++day)
            EXPECT_EQ(stateOf(day), DailyRewardState::UNCLAIMED_UNAVAILABLE);
        press(kBox + "Claim");
        EXPECT_EQ(Settings::getInt(StoredKeys::LastReward), 1);
        EXPECT_TRUE(DailyRewards::parseTime(Settings::getString(StoredKeys::LastRewardTime)));
        EXPECT_EQ(core().availableReward, 0);
    }
}

// The stored test offset and the test buttons act only with the panel's isDebug set.
TEST_F(DailyRewardTest, TestOffsetAndButtonsOnlyInDebug) {
    storeClaim(1, hours(-1));
    Settings::setInt(StoredKeys::DebugTime, 24);
    loadMenu();
    EXPECT_EQ(core().availableReward, 0);
    EXPECT_FALSE(on(kPanel + "/Debug"));
    EXPECT_EQ(at(kPanel + "/Debug/AdvanceDay")->getComponent<Button>()->onClick.listenerCount(), 0u);

    loadDebugMenu();
    EXPECT_EQ(core().availableReward, 2); // 1 h + the stored 24 h
    ASSERT_TRUE(on(kPanel + "/Debug"));
    press(kBox + "Claim");
    EXPECT_EQ(Settings::getInt(StoredKeys::DebugTime), 24);
    EXPECT_EQ(core().availableReward, 0);
    press(kPanel + "/RewardPopup/Box/Ok");
    press("Canvas/TopRight/Daily");
    press(kPanel + "/Debug/AdvanceHour");
    EXPECT_EQ(core().availableReward, 0);
    press(kPanel + "/Debug/AdvanceDay");
    EXPECT_EQ(core().availableReward, 3);
    press(kPanel + "/Debug/Reset");
    EXPECT_FALSE(Settings::hasKey(StoredKeys::LastReward));
    EXPECT_FALSE(Settings::hasKey(StoredKeys::LastRewardTime));
    EXPECT_FALSE(Settings::hasKey(StoredKeys::DebugTime));

    // A damaged stored offset is reported and the last claim ignored.
    storeClaim(3, hours(-1));
    Settings::setString(StoredKeys::DebugTime, "24");
    loadDebugMenu();
    EXPECT_TRUE(Log::contains("the stored \"DebugTime\" is damaged"));
    EXPECT_EQ(core().availableReward, 1);
    EXPECT_EQ(core().debugTime.count(), 0);
}

TEST_F(DailyRewardTest, TimeTextIsFullPrecisionWithItsOffset) {
    using namespace std::chrono;
    const RewardTime t = time_point_cast<RewardTicks>(sys_days{year{2024} / 3 / 5}) + hours(12) + minutes(7) +
                         seconds(9) + RewardTicks(1234567);
    struct Case {
        int offsetMinutes;
        const char* text;
    };
    for (const Case& c :
         {Case{0, "2024-03-05T12:07:09.1234567+00:00"}, Case{120, "2024-03-05T14:07:09.1234567+02:00"},
          Case{-330, "2024-03-05T06:37:09.1234567-05:30"}, Case{-780, "2024-03-04T23:07:09.1234567-13:00"}}) {
        EXPECT_EQ(DailyRewards::formatTime(t, c.offsetMinutes), c.text);
        const auto back = DailyRewards::parseTime(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(*back, t) << c.text;
    }
    for (const char* bad : {"", "2024-03-05T12:07:09+00:00", "2024-03-05T12:07:09.1234567Z",
                            "2024-03-05T24:00:00.0000000+00:00", "2023-02-29T12:00:00.0000000+00:00",
                            "2024-03-05T12:07:09.1234567+00:00 ", "２024-03-05T12:07:09.1234567+00:00"})
        EXPECT_FALSE(DailyRewards::parseTime(bad)) << bad;
}
