/*
 * Counts down from a time stamp to the next free spin and shows the rest as text. Enabling reads
 * the stamp back from the settings, updates compare it with the device clock, and pausing writes
 * it out again. The remaining time is derived afresh from timeStamp instead of being decremented,
 * so time spent outside the application counts too.
 */
#include "_FortuneWheel/Scripts/TimerForSpin.h"

#include "DailyRewards/DailyRewards.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Device.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Settings.h"
#include "engine/ui/Text.h"

#include <cstdio>

using engine::Settings;
using namespace std::chrono;

namespace Talmereth {

ENGINE_COMPONENT(TimerForSpin);

namespace {
RewardTime now() {
    return floor<RewardTicks>(engine::Device::now());
}

// The older form, local time as text: "M/d/yyyy h:mm:ss AM" (or PM).
std::optional<RewardTime> parseOld(const std::string& text, int utcOffsetMinutes) {
    unsigned mo = 0, d = 0;
    int y = 0, h = 0, mi = 0, s = 0, used = 0;
    char half[3] = {};
    // %n is not counted in the result, so seven fields are a full match. Comparing used with the
    // length then rejects trailing text.
    if (std::sscanf(text.c_str(), "%u/%u/%d %d:%d:%d %2[APM]%n", &mo, &d, &y, &h, &mi, &s, half, &used) !=
            7 ||
        used != static_cast<int>(text.size()))
        return std::nullopt;
    const std::string ampm(half);
    if ((ampm != "AM" && ampm != "PM") || h < 1 || h > 12 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    const year_month_day ymd{year{y}, month{mo}, day{d}};
    if (!ymd.ok()) return std::nullopt;
    // The remainder turns 12 into 0 first: 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
    const int hour24 = h % 12 + (ampm == "PM" ? 12 : 0);
    const RewardTime local =
        time_point_cast<RewardTicks>(sys_days{ymd}) + hours(hour24) + minutes(mi) + seconds(s);
    // Local time minus its offset is UTC: 15:00 at +120 minutes becomes 13:00.
    return local - minutes(utcOffsetMinutes);
}
} // namespace

void TimerForSpin::fields(engine::Fields& f) {
    f("timerText", timerText);
}

std::optional<RewardTime> TimerForSpin::parseStamp(const std::string& text, int utcOffsetMinutes) {
    if (auto t = DailyRewards::parseTime(text)) return t;
    return parseOld(text, utcOffsetMinutes);
}

void TimerForSpin::onEnable() {
    const RewardTime current = now();
    if (!Settings::hasKey(TIMER_KEY)) {
        timeStamp = current;
        return;
    }
    const std::string stored = Settings::getString(TIMER_KEY);
    const auto parsed = parseStamp(stored, engine::Device::localNow().utcOffsetMinutes);
    if (!parsed) {
        engine::Log::info("TimerForSpin: the stored time stamp \"" + stored + "\" cannot be read");
        // With so early a stamp the next update finds the 30 minutes long past and activates the
        // spin at once.
        timeStamp = kEarliest;
    } else {
        // A stamp ahead of the clock (a clock put back) would hold the countdown for as long: it starts now.
        timeStamp = std::min(*parsed, current);
    }
}

std::string TimerForSpin::describe(RewardTicks remaining) {
    remaining = std::max(remaining, RewardTicks{0});
    const auto h = duration_cast<hours>(remaining);
    const auto m = duration_cast<minutes>(remaining - h);
    const auto s = duration_cast<seconds>(remaining - h - m);
    char buf[64];
    std::snprintf(buf, sizeof buf, "Next Free Spin: %lld:%02lld:%02lld",
                  static_cast<long long>(h.count() % 24), static_cast<long long>(m.count()),
                  static_cast<long long>(s.count()));
    return buf;
}

void TimerForSpin::update() {
    // Ten minutes after the stamp this gives 30 - 10 = 20 minutes; it turns negative once the wait
    // is over, which describe shows as 0:00:00.
    remainingTime = duration_cast<RewardTicks>(nextFreeTurn) - (now() - timeStamp);
    if (timerText) timerText->text = describe(remainingTime);
    if (remainingTime <= RewardTicks{0}) ActivateFreeSpin();
}

void TimerForSpin::ActivateFreeSpin() {
    timeStamp = now();
    object().setActive(false);
}

void TimerForSpin::onApplicationPause(bool paused) {
    // Resuming needs no work, since update reads the clock anyway.
    if (!paused) return;
    Settings::setString(TIMER_KEY,
                        DailyRewards::formatTime(timeStamp, engine::Device::localNow().utcOffsetMinutes));
    Settings::save();
}

} // namespace Talmereth
