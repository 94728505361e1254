#include "engine/analytics/Analytics.h"
#include "engine/analytics/App.h"
#include "engine/analytics/RemoteConfig.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace fs = std::filesystem;
using namespace engine::analytics;
using engine::Log;
using engine::MainThread;
using nlohmann::json;

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "parkour-analytics-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and pattern
        // holds the real folder name only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        engine::EngineOptions o;
        o.dataDir = dir;
        engine_ = std::make_unique<engine::Engine>(o);
    }
    void TearDown() override {
        // The order matters: outstanding config work ends first, then the engine goes, and the
        // folder it was given is deleted last.
        config().waitIdle();
        engine_.reset();
        fs::remove_all(dir);
    }
    std::unique_ptr<engine::Engine> engine_;

    static RemoteConfig& config() { return RemoteConfig::defaultInstance(); }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // following fetch. Opening truncates, so a second call replaces the earlier config.
    void remoteFile(const std::string& text) { std::ofstream(dir / "remote-config.json") << text; }

    // Gives an empty list when the file cannot be opened, so a test that expects events must check
    // the size before indexing.
    std::vector<std::string> eventLines() const {
        std::ifstream in(dir / "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Lets a task end and runs the frame that hands it to its continuations.
    template <class T> static Task<T> finish(Task<T> task) {
        // By the time the continuation is added the task's work is over, yet it still takes a
        // runPending call to run it.
        config().waitIdle();
        bool continued = false;
        task.continueWithOnMainThread([&continued](const Task<T>&) { continued = true; });
        MainThread::runPending();
        EXPECT_TRUE(continued);
        return task;
    }

    // Fetch, activate and read the key, each step in a continuation of the one before, as the game does.
    struct Flow {
        bool fetchFaulted = false;
        bool readBeforeActivation = false;
        // Stays empty until the activation's continuation runs, which keeps "never got there"
        // apart from a value read as false.
        std::optional<bool> value;
    };
    static Flow fetchActivateRead(const std::string& key) {
        // Both continuations write to this local by reference, so they have to run before the
        // function returns. The key is captured by value instead.
        Flow flow;
        config().fetchAsync(0).continueWithOnMainThread([&flow, key](const Task<bool>& fetch) {
            flow.fetchFaulted = fetch.isFaulted();
            flow.readBeforeActivation = config().getBoolean(key);
            config().activateAsync().continueWithOnMainThread(
                [&flow, key](const Task<bool>&) { flow.value = config().getBoolean(key); });
        });
        MainThread::runPending();
        EXPECT_FALSE(flow.value) << "nothing continues before the fetch has ended";
        // Two pumps follow because the activation's continuation is only registered while the
        // fetch's is running.
        config().waitIdle();
        MainThread::runPending(); // the fetch's continuation
        MainThread::runPending(); // the activation's
        EXPECT_TRUE(flow.value) << "the flow did not finish";
        return flow;
    }

    fs::path dir;
};

// --- events ------------------------------------------------------------------------------------------

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLines) {
    // An event file that already has a line shows that logging appends and does not truncate.
    std::ofstream(dir / "analytics.jsonl") << R"({"event": "earlier"})" << '\n';
    Analytics::logEvent("MainMenu");
    Analytics::logEvent("PlayerSelection", "index", "3");
    // The line break inside the value must be escaped. Written raw it would split the record,
    // giving five lines where four are expected.
    Analytics::logEvent("Odd", {{"quote", "say \"hi\"\nnext"}, {"empty", ""}});

    auto lines = eventLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], R"({"event": "earlier"})") << "earlier lines are kept";
    struct Expected {
        const char* event;
        json params;
    };
    const Expected expected[] = {{"MainMenu", json::object()},
                                 {"PlayerSelection", {{"index", "3"}}},
                                 {"Odd", {{"quote", "say \"hi\"\nnext"}, {"empty", ""}}}};
    // Index 0 of lines is the earlier event, so expected[0], MainMenu, pairs with lines[1].
    // Parameter values stay text: "3" is compared as a string, not a number.
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(lines[i + 1]);
        json line = json::parse(lines[i + 1]);
        EXPECT_EQ(line.at("event"), expected[i].event);
        EXPECT_EQ(line.at("params"), expected[i].params);
        ASSERT_TRUE(line.at("time").is_number());
        EXPECT_GT(line.at("time").get<double>(), 1.6e9) << "seconds since 1970";
    }
}

TEST_F(AnalyticsTest, EventsWhileCollectionIsOffAreDropped) {
    Analytics::setAnalyticsCollectionEnabled(false);
    Analytics::logEvent("dropped");
    Analytics::setAnalyticsCollectionEnabled(true);
    // One line in the file afterwards means the first event was discarded. Had it been held back
    // until collection was on again, there would be two.
    Analytics::logEvent("kept");
    auto lines = eventLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(json::parse(lines[0]).at("event"), "kept");
}

TEST_F(AnalyticsTest, UnwritableLogIsReported) {
    fs::create_directory(dir / "analytics.jsonl"); // a folder where the file should be
    Analytics::logEvent("MainMenu");
    EXPECT_TRUE(Log::contains("cannot append the event \"MainMenu\""));
}

// --- dependency check --------------------------------------------------------------------------------

class AnalyticsDependencies : public AnalyticsTest,
                              public ::testing::WithParamInterface<App::DependencyStatus> {};

TEST_P(AnalyticsDependencies, StatusArrivesInTheNextFrame) {
    App::setDependencyStatus(GetParam());
    std::optional<App::DependencyStatus> seen;
    App::checkAndFixDependencies().continueWithOnMainThread([&seen](const Task<App::DependencyStatus>& task) {
        EXPECT_TRUE(task.isCompleted());
        // Unavailable is an ordinary result of a completed task, not a fault, so callers have to
        // look at the status itself.
        EXPECT_FALSE(task.isFaulted());
        seen = task.result();
    });
    EXPECT_FALSE(seen);
    MainThread::runPending();
    // An empty optional equals no status, so this also fails if the continuation never ran.
    EXPECT_EQ(seen, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Statuses, AnalyticsDependencies,
                         ::testing::Values(App::DependencyStatus::Available,
                                           App::DependencyStatus::Unavailable),
                         [](const auto& info) {
                             return info.param == App::DependencyStatus::Available ? "Available"
                                                                                   : "Unavailable";
                         });

// --- remote config -----------------------------------------------------------------------------------

struct RemoteCase {
    const char* name;
    // With no file the test writes nothing, and the new folder has no remote-config.json to fetch.
    std::optional<std::string> file; // none: no file
    bool faulted;
    bool value;
    const char* logged; // "" when nothing must be logged
};
// GoogleTest finds this overload through the type's namespace and prints the case name in failure
// messages.
void PrintTo(const RemoteCase& c, std::ostream* os) {
    *os << c.name;
}

class AnalyticsRemoteConfig : public AnalyticsTest, public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(AnalyticsRemoteConfig, BooleanOfTheKeyAfterFetchAndActivate) {
    const RemoteCase& c = GetParam();
    if (c.file) remoteFile(*c.file);
    Flow flow = fetchActivateRead("showAppOpen");
    EXPECT_EQ(flow.fetchFaulted, c.faulted);
    // Holds for each case even when an earlier test in the same process activated true, so active
    // values must not outlive their engine.
    EXPECT_FALSE(flow.readBeforeActivation) << "fetched values count only once activated";
    EXPECT_EQ(flow.value, c.value);
    if (*c.logged) {
        EXPECT_TRUE(Log::contains(c.logged));
    }
}

// Valid JSON, but nested 20,000 lists deep.
const std::string kNestedTooDeep =
    R"({"showAppOpen": "true", "x": )" + std::string(20000, '[') + std::string(20000, ']') + "}";

// A missing key is no fault: the fetch succeeds and the boolean reads false, as it does for text
// such as "yes". Broken files fault the fetch as a whole. NestedTooDeep shows this, as its
// showAppOpen is "true" and well-formed, yet false is expected because nothing from that file may
// be used.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyticsRemoteConfig,
    ::testing::Values(
        RemoteCase{"TextTrue", R"({"showAppOpen": "true"})", false, true, ""},
        RemoteCase{"TextFalse", R"({"showAppOpen": "false"})", false, false, ""},
        RemoteCase{"JsonTrue", R"({"showAppOpen": true, "other": 1})", false, true, ""},
        RemoteCase{"JsonFalse", R"({"showAppOpen": false})", false, false, ""},
        RemoteCase{"OtherText", R"({"showAppOpen": "yes"})", false, false, ""},
        RemoteCase{"MissingKey", R"({"other": "true"})", false, false, ""},
        RemoteCase{"MissingFile", std::nullopt, true, false, "remote-config.json is missing"},
        RemoteCase{"Damaged", R"({"showAppOpen": tr)", true, false, "remote-config.json is damaged"},
        RemoteCase{"NestedTooDeep", kNestedTooDeep, true, false,
                   "remote-config.json is damaged (objects and lists nested deeper than 256 levels)"},
        RemoteCase{"NotAnObject", R"(["showAppOpen"])", true, false,
                   "remote-config.json is damaged (it must hold a JSON object)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsTest, FailedFetchKeepsTheActiveValues) {
    remoteFile(R"({"showAppOpen": "true"})");
    ASSERT_EQ(fetchActivateRead("showAppOpen").value, true);
    // The string is cut off, so this fetch faults. The flow still calls activateAsync afterwards,
    // and that must not clear the true activated by the first flow.
    remoteFile(R"({"showAppOpen": "fal)");
    Flow flow = fetchActivateRead("showAppOpen");
    EXPECT_TRUE(flow.fetchFaulted);
    EXPECT_EQ(flow.value, true);
}

TEST_F(AnalyticsTest, FetchWithinTheCacheAgeKeepsTheFetchedValues) {
    remoteFile(R"({"showAppOpen": "true"})");
    ASSERT_EQ(fetchActivateRead("showAppOpen").value, true);
    remoteFile(R"({"showAppOpen": "false"})");

    // The file now says false, but values fetched a moment ago are well within an age of 3600, so
    // it is not read again. The result tells whether new values came in: false here without being
    // a fault.
    auto cached = finish(config().fetchAsync(3600));
    EXPECT_FALSE(cached.isFaulted());
    EXPECT_FALSE(cached.result()) << "served from the cache";
    EXPECT_FALSE(finish(config().activateAsync()).result()) << "nothing new to activate";
    EXPECT_TRUE(config().getBoolean("showAppOpen"));

    // An age of 0 accepts no cached values, so the changed file is read. The boolean turns false
    // only after the activation that follows.
    auto fresh = finish(config().fetchAsync(0));
    EXPECT_TRUE(fresh.result());
    EXPECT_TRUE(finish(config().activateAsync()).result());
    EXPECT_FALSE(config().getBoolean("showAppOpen"));
}

} // namespace
