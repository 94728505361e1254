#include "engine/ads/AdDisplay.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/AppOpenAd.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/ConsentInformation.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/MobileAds.h"
#include "engine/ads/RewardedAd.h"
#include "engine/analytics/App.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

namespace fs = std::filesystem;
using namespace engine::ads;
using engine::Log;
using engine::MainThread;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr AdFormat kAllFormats[] = {AdFormat::AppOpen, AdFormat::Banner, AdFormat::Interstitial,
                                    AdFormat::Rewarded};

// Each test gets its own data folder; the network file is written there and read at once.
class AdsSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() replaces the six X in place, which is why the pattern is a writable string and
        // dir is taken from it afterwards.
        std::string pattern = (fs::temp_directory_path() / "parkour-ads-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        engine_ = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        // Pending callbacks finish while the engine still exists; then the engine goes, and the
        // folder is removed last.
        AdNetwork::waitIdle();
        engine_.reset();
        fs::remove_all(dir);
    }
    std::unique_ptr<engine::Engine> engine_;

    // A fresh engine whose services count their delays in the run's own time, advanced frame by frame.
    void inRunTime() {
        engine_.reset();
        engine::EngineOptions o;
        o.serviceDelaysInRunTime = true;
        engine_ = std::make_unique<engine::Engine>(o);
    }
    void runFor(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i)
            engine_->frame(kFrame);
    }

    void network(const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, so the file is written
        // and closed before configure() reads it.
        std::ofstream(dir / "ads-network.json") << text;
        AdNetwork::configure(dir);
    }

    // Loads one ad of the format and waits for the answer: "" when it filled, else the error message.
    static std::string loadResult(AdFormat format) {
        // Remains if no callback comes, which keeps a missing answer apart from both a fill and an
        // error.
        std::string result = "no answer";
        auto done = [&result](const auto& ad, const std::string& error) { result = ad ? "" : error; };
        // Declared outside the switch because destroying a BannerView removes its entry from
        // AdDisplay; it has to live until the result is read below.
        std::optional<BannerView> banner;
        switch (format) {
        case AdFormat::AppOpen:
            AppOpenAd::load("unit", done);
            break;
        case AdFormat::Interstitial:
            InterstitialAd::load("unit", done);
            break;
        case AdFormat::Rewarded:
            RewardedAd::load("unit", done);
            break;
        case AdFormat::Banner:
            banner.emplace("unit", BannerView::Size::Banner, BannerView::Position::TopLeft);
            banner->loadAd();
            break;
        }
        AdNetwork::waitIdle();
        // loadAd() takes no callback, so the answer is read from AdDisplay and a failure loses its
        // message. Index 0 is right as long as the test holds no other banner.
        if (banner) result = AdDisplay::banners().at(0).loaded ? "" : "not loaded";
        return result;
    }

    // Returns null when the load did not fill, so callers assert the result before using it.
    template <class Ad> static std::shared_ptr<Ad> loadAd(const std::string& unitId) {
        std::shared_ptr<Ad> loaded;
        Ad::load(unitId, [&loaded](std::shared_ptr<Ad> ad, const std::string&) { loaded = std::move(ad); });
        AdNetwork::waitIdle();
        return loaded;
    }

    static void advanceFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            AdDisplay::advance(kFrame);
    }

    fs::path dir;
};

// --- loads -----------------------------------------------------------------------------------------

class AdsSdkFill : public AdsSdkTest, public ::testing::WithParamInterface<AdFormat> {};

TEST_P(AdsSdkFill, OnlyTheFormatWithoutFillFailsWithItsMessage) {
    AdFormat empty = GetParam();
    std::string text = "{";
    for (AdFormat f : kAllFormats) {
        std::string key(formatKey(f));
        text += "\"" + key + "\": {\"latency\": 0" +
                (f == empty ? ", \"fill\": false, \"error\": \"Nothing for " + key + "\"" : std::string()) +
                "},";
    }
    // Each entry was written with a trailing comma; the last comma is overwritten by the closing
    // brace, which makes the text valid JSON.
    text.back() = '}';
    network(text);

    for (AdFormat f : kAllFormats) {
        SCOPED_TRACE(std::string(formatKey(f)));
        // A banner that fails yields "not loaded" instead of the configured message, as
        // loadResult() cannot see the error.
        std::string expected = f != empty              ? ""
                               : f == AdFormat::Banner ? "not loaded"
                                                       : "Nothing for " + std::string(formatKey(f));
        EXPECT_EQ(loadResult(f), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, AdsSdkFill, ::testing::ValuesIn(kAllFormats),
                         [](const auto& info) { return std::string(formatKey(info.param)); });

TEST_F(AdsSdkTest, WithoutANetworkFileEveryFormatFillsAfterHalfASecond) {
    inRunTime();
    AdNetwork::configure(dir);
    for (AdFormat f : kAllFormats) {
        SCOPED_TRACE(std::string(formatKey(f)));
        EXPECT_EQ(AdNetwork::formatSettings(f).fill, 1.0);
        EXPECT_EQ(AdNetwork::formatSettings(f).latency, 0.5);
    }
    EXPECT_TRUE(AdNetwork::reachable());
    std::atomic<bool> answered = false;
    std::shared_ptr<InterstitialAd> loaded;
    InterstitialAd::load("unit", [&](std::shared_ptr<InterstitialAd> ad, const std::string&) {
        loaded = std::move(ad);
        answered = true;
    });
    runFor(0.45);
    EXPECT_FALSE(answered) << "answered before its latency";
    runFor(0.1);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(loaded);
}

TEST_F(AdsSdkTest, FillProbabilityRepeatsForTheSameSeed) {
    auto pattern = [this] {
        // Reading the file again restarts the random sequence from the seed. Without that, the
        // second call would continue the sequence and give other fills.
        network(R"({"seed": 7, "interstitial": {"fill": 0.5, "latency": 0}})");
        std::string fills;
        for (int i = 0; i < 32; ++i)
            InterstitialAd::load("unit", [&fills](auto ad, const std::string&) { fills += ad ? '1' : '0'; });
        AdNetwork::waitIdle();
        return fills;
    };
    std::string first = pattern();
    EXPECT_EQ(first.size(), 32u);
    // Both outcomes must occur, since a constant answer would also pass the comparison of the two
    // runs.
    EXPECT_NE(first.find('1'), std::string::npos);
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_EQ(pattern(), first);
}

TEST_F(AdsSdkTest, CallbacksArriveOffTheMainThreadAndTheExecutorRunsThemInTheNextFrame) {
    network(R"({"rewarded": {"latency": 0}})");
    const auto mainThread = std::this_thread::get_id();
    // A default-constructed id belongs to no thread, so the checks against std::thread::id() below
    // show whether a callback ran at all.
    std::thread::id initThread, loadThread, executorThread;
    std::shared_ptr<RewardedAd> handedOver;

    MobileAds::initialize([&] { initThread = std::this_thread::get_id(); });
    RewardedAd::load("unit", [&](std::shared_ptr<RewardedAd> ad, const std::string&) {
        loadThread = std::this_thread::get_id();
        // The task runs after the outer callback has returned, so it holds its own copy of the
        // pointer, which keeps the ad alive until the next frame.
        MobileAds::runOnMainThread([&, ad] {
            executorThread = std::this_thread::get_id();
            handedOver = ad;
        });
    });
    // Waits for the network callbacks but not for the task queued on the main thread, which stays
    // there until runPending().
    AdNetwork::waitIdle();
    EXPECT_NE(initThread, std::thread::id());
    EXPECT_NE(initThread, mainThread);
    EXPECT_NE(loadThread, std::thread::id());
    EXPECT_NE(loadThread, mainThread);
    EXPECT_EQ(handedOver, nullptr) << "the executor runs nothing before the next frame";

    MainThread::runPending();
    EXPECT_EQ(executorThread, mainThread);
    ASSERT_NE(handedOver, nullptr);
    EXPECT_TRUE(handedOver->canShowAd());
}

struct ReachCase {
    const char* name;
    const char* file;
    bool deviceReachable;
};
void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << c.name;
}

class AdsSdkUnreachable : public AdsSdkTest, public ::testing::WithParamInterface<ReachCase> {};

// Either source is enough to cut the network off: one case has a reachable device and a file that
// says no, the other an offline device and a file that does not mention reachability.
TEST_P(AdsSdkUnreachable, LoadsAndConsentFail) {
    network(GetParam().file);
    AdNetwork::setReachabilityProbe([reachable = GetParam().deviceReachable] { return reachable; });
    EXPECT_FALSE(AdNetwork::reachable());
    EXPECT_EQ(loadResult(AdFormat::Interstitial), AdNetwork::kUnreachableError);
    EXPECT_EQ(loadResult(AdFormat::Rewarded), AdNetwork::kUnreachableError);
    EXPECT_EQ(loadResult(AdFormat::Banner), "not loaded");

    // Empty also means success, but the test expects an error text, so a missing answer fails the
    // comparison as well.
    std::optional<std::string> error;
    ConsentInformation::update({}, [&](const auto& e) { error = e; });
    AdNetwork::waitIdle();
    EXPECT_EQ(error, AdNetwork::kUnreachableError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdsSdkUnreachable,
    ::testing::Values(ReachCase{"FileSaysUnreachable", R"({"reachable": false, "interstitial": {"latency": 0},
                                   "rewarded": {"latency": 0}, "banner": {"latency": 0}})",
                                true},
                      ReachCase{"DeviceOffline",
                                R"({"interstitial": {"latency": 0}, "rewarded": {"latency": 0},
                                   "banner": {"latency": 0}})",
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

struct DamagedCase {
    const char* name;
    const char* text;
    const char* reported;       // a fragment of the error line besides the file's name
    double interstitialLatency; // what the readable part of the file still sets
};
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class AdsSdkDamagedFile : public AdsSdkTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(AdsSdkDamagedFile, IsReportedAndFallsBackToTheDefaults) {
    // A valid file with values unlike the defaults comes first, so that settings left over from it
    // would show up in the checks below.
    network(R"({"interstitial": {"fill": false, "latency": 2}, "reachable": false})");
    // Drops what the first file logged, so that a match can only come from the damaged one.
    Log::clear();
    network(GetParam().text);

    bool reported = false;
    for (const auto& e : Log::entries())
        reported |= e.level == engine::LogLevel::Error &&
                    e.text.find("ads-network.json") != std::string::npos &&
                    e.text.find(GetParam().reported) != std::string::npos;
    EXPECT_TRUE(reported) << "an error line naming the file and \"" << GetParam().reported << "\"";
    auto settings = AdNetwork::formatSettings(AdFormat::Interstitial);
    EXPECT_EQ(settings.fill, 1.0);
    // A bad field falls back alone: with "fill" at 1.5 and "latency" at 0, fill returns to 1.0 and
    // latency stays 0. If the text cannot be read as an object, latency returns to 0.5.
    EXPECT_EQ(settings.latency, GetParam().interstitialLatency);
    EXPECT_EQ(settings.error, "No fill.");
    EXPECT_TRUE(AdNetwork::reachable());
}

// Valid JSON, but nested 20,000 lists deep.
const std::string kNestedTooDeep =
    R"({"interstitial": {"latency": 0}, "x": )" + std::string(20000, '[') + std::string(20000, ']') + "}";

// The case stores just the pointer from c_str(), so kNestedTooDeep has to be a string that lives
// as long as the tests. The last number is 0.5 where latency itself is unusable or the whole text
// is rejected, and 0.0 where another field is at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsSdkDamagedFile,
    ::testing::Values(
        DamagedCase{"NotJson", R"({"interstitial": {"fill": fal)", "damaged", 0.5},
        DamagedCase{"NestedTooDeep", kNestedTooDeep.c_str(), "nested deeper than 256 levels", 0.5},
        DamagedCase{"NotAnObject", "[1, 2]", "JSON object", 0.5},
        DamagedCase{"FillOfTheWrongKind", R"({"interstitial": {"fill": "yes", "latency": 0}})",
                    "\"interstitial.fill\"", 0.0},
        DamagedCase{"ProbabilityOutOfRange", R"({"interstitial": {"fill": 1.5, "latency": 0}})",
                    "\"interstitial.fill\"", 0.0},
        DamagedCase{"NegativeLatency", R"({"interstitial": {"latency": -1}})", "\"interstitial.latency\"",
                    0.5},
        DamagedCase{"EmptyErrorMessage", R"({"interstitial": {"error": "", "latency": 0}})",
                    "\"interstitial.error\"", 0.0},
        DamagedCase{"ReachableNotABoolean", R"({"reachable": "no", "interstitial": {"latency": 0}})",
                    "\"reachable\"", 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A latency beyond a minute is cut to one, with a warning naming the file and the field.
TEST_F(AdsSdkTest, LatenciesAreCutToAMinute) {
    network(
        R"({"appOpen": {"latency": 86400}, "interstitial": {"latency": 1e10}, "rewarded": {"latency": 1e300},
                "banner": {"latency": 60}})");
    for (AdFormat format : kAllFormats)
        EXPECT_EQ(AdNetwork::formatSettings(format).latency, 60.0) << formatKey(format);
    for (const char* field : {"appOpen", "interstitial", "rewarded"}) {
        bool warned = false;
        for (const auto& e : Log::entries())
            warned |= e.level == engine::LogLevel::Warning &&
                      e.text.find("ads-network.json") != std::string::npos &&
                      e.text.find("\"" + std::string(field) + ".latency\"") != std::string::npos;
        EXPECT_TRUE(warned) << field;
    }
    // The banner's 60 s lie exactly on the limit, which counts as allowed, so no warning may name
    // it.
    EXPECT_FALSE(Log::contains("\"banner.latency\""));
}

// Callbacks due in a day or in centuries neither keep the worker busy while it waits nor hold up the
// engine's end: what is not due is dropped.
TEST_F(AdsSdkTest, FarCallbacksNeitherSpinNorHoldUpTheEnd) {
    std::atomic<int> ran = 0;
    AdNetwork::post([&ran] { ++ran; }, 86400);
    // In a signed 64-bit count of nanoseconds the limit is about 9.2e18, while 1e10 s are 1e19. A
    // due time that overflowed could land in the past and run at once.
    AdNetwork::post([&ran] { ++ran; }, 1e10);
    AdNetwork::post([&ran] { ++ran; }, 1e300);
    const std::clock_t cpuBefore = std::clock();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // std::clock() measures the processor time of the whole process, including the worker. The
    // main thread sleeps meanwhile, so a spinning worker would add about 0.3 s, twice the limit
    // below.
    const double busy = static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    EXPECT_LT(busy, 0.15) << "the waiting worker used the processor";

    const auto start = std::chrono::steady_clock::now();
    engine_.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(ran, 0);
    // The test ended the engine itself, so a new one takes its place for TearDown().
    engine_ = std::make_unique<engine::Engine>();
}

TEST_F(AdsSdkTest, UnknownKeysAreWarnedAbout) {
    // One name is misspelt at the top level and one inside a format; the second is reported with
    // its full path.
    network(R"({"interstital": {}, "banner": {"fil": true}})");
    EXPECT_TRUE(Log::contains("unknown key \"interstital\""));
    EXPECT_TRUE(Log::contains("unknown key \"banner.fil\""));
}

// --- full-screen ads ------------------------------------------------------------------------------------

template <class Ad> class AdsSdkClosable : public AdsSdkTest {};

using ClosableAds = ::testing::Types<AppOpenAd, InterstitialAd>;
TYPED_TEST_SUITE(AdsSdkClosable, ClosableAds);

TYPED_TEST(AdsSdkClosable, CloseControlComesAfterThreeSecondsAndRaisesClosedOnce) {
    this->network(R"({"appOpen": {"latency": 0}, "interstitial": {"latency": 0}})");
    // The fixture depends on the type parameter, so its members need this->, and the call with
    // explicit template arguments needs the template keyword.
    auto ad = this->template loadAd<TypeParam>("unit-a");
    ASSERT_NE(ad, nullptr);
    std::atomic<int> closed = 0;
    std::atomic<bool> closedOnMain = false;
    const auto mainThread = std::this_thread::get_id();
    ad->setClosedHandler([&] {
        ++closed;
        closedOnMain = std::this_thread::get_id() == mainThread;
    });

    ad->show();
    auto shown = AdDisplay::current();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->unitId, "unit-a");
    EXPECT_FALSE(shown->closeAvailable);

    // 179 frames are about 2.98 s, just short of the limit, and close() has to refuse without
    // taking the ad away.
    this->advanceFrames(179);
    EXPECT_FALSE(AdDisplay::current()->closeAvailable);
    EXPECT_FALSE(AdDisplay::close());
    this->advanceFrames(1); // 180 frames of 1/60 s: 3 s
    EXPECT_TRUE(AdDisplay::current()->closeAvailable);
    EXPECT_TRUE(AdDisplay::close());
    EXPECT_FALSE(AdDisplay::current());
    // With no ad on screen close() reports false, and the count below shows that the handler did
    // not run a second time.
    EXPECT_FALSE(AdDisplay::close());

    AdNetwork::waitIdle();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(closedOnMain);
}

TEST_F(AdsSdkTest, InterstitialFailsToShowWhenShownBeforeOrCoveredByAnother) {
    network(R"({"interstitial": {"latency": 0}})");
    auto first = loadAd<InterstitialAd>("first");
    auto second = loadAd<InterstitialAd>("second");
    ASSERT_TRUE(first && second);
    std::vector<std::string> failures;
    for (const auto& ad : {first, second})
        ad->setFailedToShowHandler([&failures, unit = ad->unitId()](const std::string& message) {
            failures.push_back(unit + ": " + message);
        });

    first->show();
    // Showing uses an ad up at once, while it is still on screen.
    EXPECT_FALSE(first->canShowAd());
    second->show();
    AdNetwork::waitIdle();
    EXPECT_TRUE(second->canShowAd()) << "an ad that could not be shown stays showable";

    advanceFrames(180);
    ASSERT_TRUE(AdDisplay::close());
    // The screen is free again, so this refusal can only come from the ad having been shown
    // before.
    first->show();
    AdNetwork::waitIdle();
    EXPECT_EQ(failures, (std::vector<std::string>{"second: Another full-screen ad is already showing.",
                                                  "first: The ad has already been shown."}));
    EXPECT_FALSE(AdDisplay::current());
}

struct RewardCase {
    int framesBeforeClose;
    int rewards;
};
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << "closed after " << c.framesBeforeClose << " frames";
}

class AdsSdkRewarded : public AdsSdkTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(AdsSdkRewarded, EarnsOnlyWhenWatchedToTheEndAndOnlyOnce) {
    network(R"({"rewarded": {"latency": 0}})");
    auto ad = loadAd<RewardedAd>("unit-r");
    ASSERT_NE(ad, nullptr);
    std::atomic<int> rewards = 0;
    ad->show([&] { ++rewards; });
    EXPECT_FALSE(ad->canShowAd());
    ASSERT_TRUE(AdDisplay::current());
    EXPECT_TRUE(AdDisplay::current()->closeAvailable) << "a rewarded ad can always be closed";

    advanceFrames(GetParam().framesBeforeClose);
    // The reward is marked as earned while the ad is still open: not yet at frame 299, but at
    // frame 300.
    EXPECT_EQ(AdDisplay::current()->rewardEarned, GetParam().rewards == 1);
    EXPECT_TRUE(AdDisplay::close());
    // Another 10 s, twice the length of the ad, so a timer that went on after closing would hand
    // out a late reward or a second one.
    advanceFrames(600);
    AdNetwork::waitIdle();
    EXPECT_EQ(rewards, GetParam().rewards);
}

// 300 frames of 1/60 s are the ad's 5 s.
INSTANTIATE_TEST_SUITE_P(Cases, AdsSdkRewarded,
                         ::testing::Values(RewardCase{0, 0}, RewardCase{120, 0}, RewardCase{299, 0},
                                           RewardCase{300, 1}, RewardCase{900, 1}),
                         [](const auto& info) {
                             return "ClosedAfter" + std::to_string(info.param.framesBeforeClose) + "Frames";
                         });

// --- banners -----------------------------------------------------------------------------------------

TEST_F(AdsSdkTest, BannersShowHideAndDestroy) {
    network(R"({"banner": {"latency": 0}})");
    const std::string& unit = MobileAds::testUnitId(AdFormat::Banner);
    // Held by pointer so that the test can destroy it midway and see its entry go, while rect is
    // ended through destroy().
    auto top = std::make_unique<BannerView>(unit, BannerView::Size::Banner, BannerView::Position::TopLeft);
    BannerView rect(unit, BannerView::Size::MediumRectangle, BannerView::Position::BottomLeft);
    // A banner is listed from its construction on, before it has anything to show.
    EXPECT_FALSE(AdDisplay::banners().at(0).loaded) << "nothing to draw before a load";
    top->loadAd();
    rect.loadAd();
    AdNetwork::waitIdle();

    auto banners = AdDisplay::banners();
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[0].id, top->id());
    EXPECT_EQ(banners[0].size, BannerView::Size::Banner);
    EXPECT_EQ(banners[0].position, BannerView::Position::TopLeft);
    EXPECT_EQ(banners[1].size, BannerView::Size::MediumRectangle);
    EXPECT_EQ(banners[1].position, BannerView::Position::BottomLeft);
    for (const auto& b : banners) {
        EXPECT_EQ(b.unitId, unit);
        EXPECT_TRUE(b.loaded && b.shown);
    }

    rect.hide();
    // Hiding keeps the entry and its place in the list; just the shown flag changes.
    EXPECT_FALSE(AdDisplay::banners()[1].shown);
    EXPECT_TRUE(AdDisplay::banners()[0].shown);
    rect.show();
    EXPECT_TRUE(AdDisplay::banners()[1].shown);

    rect.destroy();
    // The object itself still exists after destroy(), but neither call may bring its entry back.
    rect.show();
    rect.loadAd();
    ASSERT_EQ(AdDisplay::banners().size(), 1u);
    EXPECT_EQ(AdDisplay::banners()[0].id, top->id());
    top.reset();
    EXPECT_TRUE(AdDisplay::banners().empty());
}

TEST_F(AdsSdkTest, BannerDestroyedWhileLoadingStaysGone) {
    inRunTime();
    network(R"({"banner": {"latency": 0.05}})");
    {
        BannerView banner("unit", BannerView::Size::Banner, BannerView::Position::TopRight);
        banner.loadAd();
    }
    runFor(0.1); // past the load's answer
    EXPECT_TRUE(AdDisplay::banners().empty());
}

// --- consent -----------------------------------------------------------------------------------------

using Status = ConsentInformation::ConsentStatus;
using Privacy = ConsentInformation::PrivacyOptionsRequirementStatus;

struct ConsentCase {
    const char* name;
    const char* file;
    // No value stands for success, here and in formError.
    std::optional<std::string> updateError;
    Status statusAfterUpdate;
    Privacy privacy;
    std::optional<std::string> formError;
    Status statusAfterForm;
};
void PrintTo(const ConsentCase& c, std::ostream* os) {
    *os << c.name;
}

class AdsSdkConsent : public AdsSdkTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(AdsSdkConsent, UpdateThenFormIfRequired) {
    const ConsentCase& c = GetParam();
    network(c.file);
    ConsentRequestParameters parameters;
    parameters.debugSettings.debugGeography = ConsentRequestParameters::DebugGeography::EEA;
    parameters.debugSettings.testDeviceHashedIds = {""};

    // Starts with a text because an empty optional means success; a callback that never came would
    // otherwise look like one.
    std::optional<std::string> updateError = "no answer";
    ConsentInformation::update(parameters, [&](const auto& e) { updateError = e; });
    AdNetwork::waitIdle();
    EXPECT_EQ(updateError, c.updateError);
    EXPECT_EQ(ConsentInformation::consentStatus(), c.statusAfterUpdate);
    EXPECT_EQ(ConsentInformation::privacyOptionsRequirementStatus(), c.privacy);
    // Ads may be requested once consent is obtained or not required; Required and Unknown both
    // forbid it.
    EXPECT_EQ(ConsentInformation::canRequestAds(),
              c.statusAfterUpdate == Status::Obtained || c.statusAfterUpdate == Status::NotRequired);

    std::optional<std::string> formError = "no answer";
    // Changes the status in one case alone, from Required to Obtained when the form succeeds; the
    // other cases keep the status they had after the update.
    ConsentInformation::loadAndShowConsentFormIfRequired([&](const auto& e) { formError = e; });
    AdNetwork::waitIdle();
    EXPECT_EQ(formError, c.formError);
    EXPECT_EQ(ConsentInformation::consentStatus(), c.statusAfterForm);
    EXPECT_EQ(ConsentInformation::canRequestAds(),
              c.statusAfterForm == Status::Obtained || c.statusAfterForm == Status::NotRequired);
}

// FormFails stays at Required, so ads remain forbidden. In UpdateFails the file says "required",
// but the failed update leaves both states Unknown, and the form then reports an error of its own
// because there is no information to act on.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsSdkConsent,
    ::testing::Values(
        ConsentCase{"NotRequiredByDefault", "{}", std::nullopt, Status::NotRequired, Privacy::NotRequired,
                    std::nullopt, Status::NotRequired},
        ConsentCase{"RequiredThenObtainedByTheForm",
                    R"({"consent": {"status": "required", "privacyOptions": "required"}})", std::nullopt,
                    Status::Required, Privacy::Required, std::nullopt, Status::Obtained},
        ConsentCase{"AlreadyObtained", R"({"consent": {"status": "obtained", "privacyOptions": "required"}})",
                    std::nullopt, Status::Obtained, Privacy::Required, std::nullopt, Status::Obtained},
        ConsentCase{"FormFails", R"({"consent": {"status": "required", "privacyOptions": "required",
                    "formError": "Form unavailable."}})",
                    std::nullopt, Status::Required, Privacy::Required, "Form unavailable.", Status::Required},
        ConsentCase{"UpdateFails",
                    R"({"consent": {"status": "required", "updateError": "Consent server error."}})",
                    "Consent server error.", Status::Unknown, Privacy::Unknown,
                    "The consent information has not been updated.", Status::Unknown}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the engine's end ------------------------------------------------------------------------------

// An engine ends while the SDK's worker is inside a callback that goes on reaching the SDK and the
// analytics service through the current engine, and while a later callback is still pending: the end
// waits for the running callback before anything it reaches goes, and drops the pending one.
TEST(AdsSdkEndTest, EnginesEndWithCallbacksInFlight) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::atomic<bool> started{false};
        std::atomic<bool> pendingRan{false};
        std::atomic<int> reaches{0};
        {
            engine::Engine engine;
            ConsentInformation::update({}, [&](const std::optional<std::string>&) {
                started = true;
                for (int i = 0; i < 100; ++i) { // the engine's end begins meanwhile
                    (void)ConsentInformation::consentStatus();
                    (void)engine::analytics::App::dataDir();
                    ++reaches;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            });
            AdNetwork::post([&] { pendingRan = true; }, 30.0);
            while (!started)
                std::this_thread::yield();
        }
        EXPECT_EQ(reaches, 100);
        EXPECT_FALSE(pendingRan);
    }
}

} // namespace
