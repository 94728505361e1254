#include "DailyRewards/DailyRewards.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

ENGINE_COMPONENT(DailyRewards);

using engine::Log;
using engine::Settings;
using namespace std::chrono;

namespace {
using Hours = duration<double, std::ratio<3600>>;

// Reads `count` decimal digits at `pos`; -1 if any is not a digit.
int digits(const std::string& s, size_t pos, size_t count) {
    // Does no bounds check of its own; parseTime verifies the text's length before calling.
    int v = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}
} // namespace

void DailyRewards::fields(engine::Fields& f) {
    DailyRewardsCore::fields(f);
    f("rewards", rewards);
    f("keepOpen", keepOpen);
}

void DailyRewards::ops(engine::Ops& o) {
    o("CheckRewards", &DailyRewards::CheckRewards);
    o("GiveRewardDon", &DailyRewards::GiveRewardDon);
    o("ClaimPrize", &DailyRewards::ClaimPrize);
    o("Reset", &DailyRewards::Reset);
}

void DailyRewards::start() {
    if (!isInstance()) return; // a later copy, on its way out
    initializeClock();
    debugTime = RewardTicks{0};
    if (debugAllowed && Settings::hasKey(DEBUG_TIME)) {
        // An int read of another type gives the default: a sentinel tells that apart.
        const int hours = Settings::getInt(DEBUG_TIME, INT_MIN);
        // INT_MIN is tested first because its absolute value does not fit in an int.
        if (hours == INT_MIN || std::abs(hours) > kMaxDebugHours) {
            Log::error(std::string("DailyRewards: the stored \"") + DEBUG_TIME +
                       "\" is damaged; the test offset is 0 and the reward counts as never claimed");
            ignoreStoredClaim_ = true;
        } else {
            debugTime = duration_cast<RewardTicks>(std::chrono::hours(hours));
        }
    }
    // Runs before onInitialize is raised, so listeners find availableReward already worked out.
    CheckRewards();
    onInitialize.raise(false, "");
}

// The argument is ignored: the clock and the reward are worked out anew both on pausing and on
// resuming.
void DailyRewards::onApplicationPause(bool) {
    initializeClock();
    CheckRewards();
}

// Changes the values in memory and leaves the stored settings as they are, so a damaged entry
// stays until a claim overwrites it or Reset deletes it.
void DailyRewards::treatAsNeverClaimed() {
    lastRewardTime = kMinimumDate;
    lastReward = 0;
    availableReward = 1;
}

void DailyRewards::CheckRewards() {
    const std::string text = Settings::getString(LAST_REWARD_TIME);
    lastReward = Settings::getInt(LAST_REWARD, 0);
    if (ignoreStoredClaim_) {
        treatAsNeverClaimed();
        return;
    }
    const std::optional<RewardTime> parsed = parseTime(text);
    const int cycle = static_cast<int>(rewards.size());
    // An empty time is the normal case of no claim yet, while text that does not parse is damage.
    // The stored day must lie between 0 and the cycle length: in a cycle of 7, an 8 is rejected.
    if ((!text.empty() && !parsed) || lastReward < 0 || lastReward > cycle) {
        const std::string what = std::string("\"") + LAST_REWARD_TIME + "\" \"" + text + "\", \"" +
                                 LAST_REWARD + "\" " + std::to_string(lastReward);
        // CheckRewards runs repeatedly, so the same damage is logged once and a different one is
        // logged again.
        if (what != reportedDamage_)
            Log::error("DailyRewards: the stored last claim is damaged (" + what +
                       "); the reward counts as never claimed");
        reportedDamage_ = what;
        treatAsNeverClaimed();
        return;
    }
    if (text.empty()) {
        availableReward = 1;
        return;
    }
    lastRewardTime = *parsed;
    const Hours d = duration_cast<Hours>((now + debugTime) - lastRewardTime);
    Log::info(" Last claim was " + std::to_string(static_cast<long long>(d.count())) + " hours ago.");
    // A last claim still ahead of the clock (the clock was set back, or the claim was stored under a
    // test offset that is gone) means no time has passed: the next day waits until it is really behind.
    const long long days = d.count() < 0 ? 0 : static_cast<long long>(d.count() / 24.0);
    // Whole spans of 24 hours count, not calendar days: 23.9 hours give 0 and wait, 47.5 give 1
    // and continue the cycle, 48 give 2 and start over.
    if (days == 0) {
        availableReward = 0;
    } else if (days == 1) {
        // After the last day the cycle wraps: with 7 rewards, day 7 is followed by day 1.
        if (lastReward == cycle) {
            availableReward = 1;
            lastReward = 0;
        } else {
            availableReward = lastReward + 1;
            Log::info(" Player can claim prize " + std::to_string(availableReward));
        }
    } else {
        availableReward = 1;
        lastReward = 0;
        Log::info(" Prize reset ");
    }
}

void DailyRewards::GiveRewardDon() {
    if (availableReward > 0) {
        const int day = availableReward;
        Settings::Transaction claim; // the reward and the claimed day reach the store together
        onClaimPrize.raise(day);
        Log::info(" Reward [" + GetReward(day).describe() + "] Claimed!");
        Settings::setInt(LAST_REWARD, day);
        Settings::setString(LAST_REWARD_TIME,
                            formatTime(now + debugTime, engine::Device::localNow().utcOffsetMinutes));
        Settings::setInt(DEBUG_TIME, static_cast<int>(duration_cast<std::chrono::hours>(debugTime).count()));
        ignoreStoredClaim_ = false;
    } else {
        Log::error("Error! The player is trying to claim the same reward twice.");
    }
    CheckRewards();
}

RewardTicks DailyRewards::GetTimeDifference() const {
    // Time left until 24 hours after the last claim, zero or negative once they have passed. A
    // claim at 10:00 seen at 16:00 with no offset gives 18 hours.
    return (lastRewardTime - now) - debugTime + duration_cast<RewardTicks>(std::chrono::hours(24));
}

Reward DailyRewards::GetReward(int day) const {
    // Days count from 1 and the vector from 0. An empty cycle has no valid day, and a day out of
    // range yields a default Reward.
    if (day < 1 || day > static_cast<int>(rewards.size())) {
        Log::error("DailyRewards: there is no reward for day " + std::to_string(day) + " in a cycle of " +
                   std::to_string(rewards.size()));
        return {};
    }
    return rewards[static_cast<size_t>(day - 1)];
}

// lastReward and availableReward keep their values until the next CheckRewards reads the emptied
// settings.
void DailyRewards::Reset() {
    Settings::deleteKey(LAST_REWARD);
    Settings::deleteKey(LAST_REWARD_TIME);
    Settings::deleteKey(DEBUG_TIME);
    debugTime = RewardTicks{0};
    lastRewardTime = kMinimumDate;
    ignoreStoredClaim_ = false;
}

std::string DailyRewards::formatTime(RewardTime time, int utcOffsetMinutes) {
    // The text holds local time followed by its offset: 23:30 UTC at 120 minutes becomes 01:30 on
    // the next day with +02:00.
    const RewardTime local = time + duration_cast<RewardTicks>(minutes(utcOffsetMinutes));
    // floor rounds down also for times before 1970, which keeps the time of day from going
    // negative.
    const auto day = floor<days>(local);
    const year_month_day ymd{day};
    const hh_mm_ss<RewardTicks> tod{local - day};
    // The sign is printed separately, so -210 minutes comes out as -03:30.
    const int offset = std::abs(utcOffsetMinutes);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%07lld%c%02d:%02d",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(tod.hours().count()),
                  static_cast<int>(tod.minutes().count()), static_cast<int>(tod.seconds().count()),
                  static_cast<long long>(tod.subseconds().count()), utcOffsetMinutes < 0 ? '-' : '+',
                  offset / 60, offset % 60);
    return buf;
}

std::optional<RewardTime> DailyRewards::parseTime(const std::string& text) {
    // yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm
    static constexpr const char kShape[] = "dddd-dd-ddTdd:dd:dd.ddddddd+dd:dd";
    // The shape is 33 characters long without its terminating zero. Checking this first keeps the
    // fixed positions below inside the text.
    if (text.size() != sizeof kShape - 1) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        const char want = kShape[i];
        if (want == 'd'   ? (text[i] < '0' || text[i] > '9')
            : want == '+' ? (text[i] != '+' && text[i] != '-')
                          : text[i] != want)
            return std::nullopt;
    }
    const year_month_day ymd{year{digits(text, 0, 4)}, month{static_cast<unsigned>(digits(text, 5, 2))},
                             day{static_cast<unsigned>(digits(text, 8, 2))}};
    const int h = digits(text, 11, 2), m = digits(text, 14, 2), s = digits(text, 17, 2);
    const int ticks = digits(text, 20, 7);
    const int offH = digits(text, 28, 2), offM = digits(text, 31, 2);
    // The shape check lets through digits such as hour 99 or 30 February, so the ranges are tested
    // here before a time is built.
    if (!ymd.ok() || h > 23 || m > 59 || s > 59 || offH > 14 || offM > 59) return std::nullopt;
    const RewardTicks offset = duration_cast<RewardTicks>(hours(offH) + minutes(offM));
    const RewardTime local = time_point_cast<RewardTicks>(sys_days{ymd}) +
                             duration_cast<RewardTicks>(hours(h)) + duration_cast<RewardTicks>(minutes(m)) +
                             duration_cast<RewardTicks>(seconds(s)) + RewardTicks{ticks};
    // Undoes the shift of formatTime: 01:30 with +02:00 goes back to 23:30 UTC on the day before.
    return text[27] == '+' ? local - offset : local + offset;
}
