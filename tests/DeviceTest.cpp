#include "engine/core/Device.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"

#include "ScopedEnv.h"
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

using engine::Device;
using engine::Log;

namespace {

class DeviceTest : public ::testing::Test {
protected:
    engine::Engine engine_; // URLs are only recorded
};

struct UrlCase {
    const char* url;
    bool accepted;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of UrlCase; without
// it a failure would print raw bytes.
void PrintTo(const UrlCase& c, std::ostream* os) {
    *os << "\"" << c.url << "\"";
}

class DeviceOpenUrl : public DeviceTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(DeviceOpenUrl, OpensOnlyWebAddresses) {
    const auto& [url, accepted] = GetParam();
    // Opening a valid address first gives a known last URL, so a refusal can be seen to leave it
    // unchanged.
    Device::openURL("https://example.org/before");
    EXPECT_EQ(Device::openURL(url), accepted);
    EXPECT_EQ(Device::lastOpenedURL(), accepted ? url : "https://example.org/before");
    if (!accepted) {
        EXPECT_TRUE(Log::contains(std::string("refused to open \"") + url + "\""));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeviceOpenUrl,
    ::testing::Values(UrlCase{"http://example.org", true},
                      UrlCase{"https://play.google.com/store/apps/details?id=a.b&x=1", true},
                      UrlCase{"HTTPS://example.org", true}, UrlCase{"file:///etc/passwd", false},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"", false}, UrlCase{"-x", false},
                      UrlCase{"--help https://example.org", false}, UrlCase{"ftp://example.org", false},
                      UrlCase{"http://", false}, UrlCase{"https://a.org/ b", false},
                      UrlCase{"https://a.org/\n--x", false}, UrlCase{" https://a.org", false},
                      UrlCase{"httpx://a.org", false}),
    [](const auto& info) {
        // Test names may not hold URL punctuation, so the index keeps them unique: the file
        // address becomes Refuses3.
        return (info.param.accepted ? "Opens" : "Refuses") + std::to_string(info.index);
    });

TEST_F(DeviceTest, MemoryComesFromOverrideThenEnvironmentThenSystem) {
    ScopedEnv env("PARKOUR_MEMORY_MB", nullptr);
    const int system = Device::systemMemoryMB();
    EXPECT_GT(system, 0);
    {
        ScopedEnv set("PARKOUR_MEMORY_MB", "2048");
        EXPECT_EQ(Device::systemMemoryMB(), 2048);
        Device::setSystemMemoryMB(512);
        EXPECT_EQ(Device::systemMemoryMB(), 512);
        // Zero withdraws the override, so 512 gives way to the environment's 2048.
        Device::setSystemMemoryMB(0);
        EXPECT_EQ(Device::systemMemoryMB(), 2048);
    }
    ScopedEnv bad("PARKOUR_MEMORY_MB", "lots");
    EXPECT_EQ(Device::systemMemoryMB(), system);
    EXPECT_TRUE(Log::contains("PARKOUR_MEMORY_MB=\"lots\""));
}

TEST_F(DeviceTest, InternetReachableUnlessSetOffOrOfflineInEnvironment) {
    ScopedEnv env("PARKOUR_OFFLINE", nullptr);
    EXPECT_TRUE(Device::internetReachable());
    Device::setInternetReachable(false);
    EXPECT_FALSE(Device::internetReachable());
    Device::setInternetReachable(true);
    // The environment beats the setter, which has just said reachable.
    ScopedEnv offline("PARKOUR_OFFLINE", "1");
    EXPECT_FALSE(Device::internetReachable());
}

TEST_F(DeviceTest, QualityLevelDefaultsToFourAndClamps) {
    EXPECT_EQ(Device::qualityLevel(), 4);
    EXPECT_EQ(Device::qualityNames()[Device::qualityLevel()], "Very High");
    EXPECT_EQ(Device::qualityIndex("High"), 3);
    EXPECT_EQ(Device::qualityIndex("Low"), 1);
    EXPECT_EQ(Device::qualityIndex("high"), -1);
    // Levels are held to 0 to 5: 9 becomes 5 and -1 becomes 0.
    Device::setQualityLevel(9);
    EXPECT_EQ(Device::qualityLevel(), 5);
    Device::setQualityLevel(-1);
    EXPECT_EQ(Device::qualityLevel(), 0);
}

TEST_F(DeviceTest, QuitSetsTheFlagOfItsEngineOnly) {
    EXPECT_FALSE(Device::quitRequested());
    Device::quit();
    EXPECT_TRUE(Device::quitRequested());
    {
        // The newer engine answers while it lives; once destroyed, the first one's raised flag
        // must show again.
        engine::Engine next;
        EXPECT_FALSE(Device::quitRequested());
    }
    EXPECT_TRUE(Device::quitRequested());
}

// 2024-02-29 23:59:30 UTC, read in two time zones: the date rolls over east of UTC.
TEST_F(DeviceTest, LocalNowUsesTheFixedClockAndTimeZone) {
    using namespace std::chrono;
    const auto fixed = sys_days{year{2024} / February / 29} + hours{23} + minutes{59} + seconds{30};
    Device::setClockOverride(fixed);
    EXPECT_EQ(Device::now(), fixed);

    struct Zone {
        // POSIX zone strings count westward: "IST-5:30" lies east, so 23:59:30 plus 330 minutes
        // gives 05:29:30 on 1 March.
        const char* tz;
        Device::LocalTime expected;
    };
    for (const Zone& zone :
         {Zone{"UTC0", {2024, 2, 29, 23, 59, 30, 0}}, Zone{"IST-5:30", {2024, 3, 1, 5, 29, 30, 330}},
          Zone{"EST5", {2024, 2, 29, 18, 59, 30, -300}}}) {
        SCOPED_TRACE(zone.tz);
        ScopedEnv tz("TZ", zone.tz);
        tzset();
        // std::tie binds only to named objects, so the result needs a variable.
        auto t = Device::localNow();
        const auto& e = zone.expected;
        EXPECT_EQ(std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second, t.utcOffsetMinutes),
                  std::tie(e.year, e.month, e.day, e.hour, e.minute, e.second, e.utcOffsetMinutes));
    }
    // Reads the zone again after the loop, so that the C library does not keep EST5 for later
    // tests.
    tzset();
}

} // namespace
