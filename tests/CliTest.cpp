#include "TempFolder.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {
// The status is -1 both when the shell could not be started and when it did not exit normally, so
// neither can pass for one of the statuses the tests expect (0, 2 or 3).
struct Result {
    int status;
    std::string out;
};

// Runs the real program with the test scenes folder (or the given assets); standard error goes with
// the output. A run that hangs is killed after a minute.
Result runParkour(const std::string& args, const std::string& assets = PARKOUR_TEST_FIXTURES) {
    // The leading assignment sets PARKOUR_ASSETS for this one child and leaves the test process's
    // environment alone. Nothing is quoted: the shell splits args into separate options, so the
    // paths put in here must hold no spaces.
    const std::string cmd =
        "PARKOUR_ASSETS=" + assets + " timeout -s KILL 60 " + PARKOUR_BINARY + " " + args + " 2>&1";
    Result r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    // Appends by count because the buffer has no terminating zero. The pipe is read to its end
    // before pclose; closing it earlier could break the child's output off and change its status.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    // pclose waits for the child and returns a wait status, not the exit code: on Linux an exit
    // with 2 arrives as 512, and WEXITSTATUS turns it back into 2.
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// A failed ASSERT leaves only this function: the failure is recorded, but the calling test goes on
// without the file.
void writeFile(const std::filesystem::path& file, const std::string& text) {
    FILE* f = fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr) << file;
    fputs(text.c_str(), f);
    fclose(f);
}

// Lists nested `depth` deep.
std::string nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// Looks from the end for a line that opens with a brace and a quote, then steps over the newline;
// with no such line the whole text is parsed. Everything up to the end must belong to that JSON,
// white space aside, or the parse throws.
nlohmann::json lastJsonLine(const std::string& out) {
    const size_t start = out.rfind("\n{\"");
    return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1));
}
} // namespace

TEST(Cli, HeadlessRunPrintsTheStateAsJson) {
    const TempFolder data("cli");
    const Result r =
        runParkour("--headless --scene Tiny --frames 100 --print-state --data-dir " + data.string());
    ASSERT_EQ(r.status, 0) << r.out;
    const auto state = lastJsonLine(r.out);
    EXPECT_EQ(state["scene"], "Tiny");
    EXPECT_EQ(state["frame"], 100);
    EXPECT_NEAR(state["gameTime"].get<double>(), 100.0 / 60.0, 1e-6);
    // Real time matches the frame count to a millionth of a second, so it too advances by 1/60 a
    // frame here and not by the wall clock.
    EXPECT_NEAR(state["realTime"].get<double>(), 100.0 / 60.0, 1e-6);
    EXPECT_EQ(state["timeScale"], 1.0);
    EXPECT_TRUE(state["settings"].is_object());
}

TEST(Cli, BadInputExitsWithStatusTwoAndSaysWhat) {
    struct Case {
        std::string args;
        std::string expect;
    };
    const TempFolder folder("cli");
    const std::string data = " --data-dir " + folder.string();
    const std::string deepScene = (folder / "Deep.json").string();
    std::string children = R"({"name": "A")";
    for (int i = 0; i < 20000; ++i)
        children += R"(, "children": [{"name": "A")";
    for (int i = 0; i < 20000; ++i)
        children += "}]";
    writeFile(deepScene, R"({"objects": [)" + children + "}]}");
    const std::string deepScript = (folder / "deep-script.json").string();
    writeFile(deepScript, R"({"steps": [{"at": 1, "stop": true, "x": )" + nested(20000) + "}]}");
    const std::string hugeAxis = (folder / "huge-axis.json").string();
    writeFile(hugeAxis, R"({"steps": [{"at": 0.1, "axis": "Horizontal", "value": 1e300}]})");
    const std::string nullTemplate = (folder / "NullTemplate.json").string();
    writeFile(nullTemplate, R"({"objects": [{"name": "Ground"}, {"template": null}]})");
    const std::string longName(300, 'a'); // longer than a file name may be
    const Case cases[] = {
        {"--headless --dt 0.0001 --seconds 200000" + data, "more than 1000000000 frames"},
        {"--headless --dt 1e-9 --seconds 1" + data, "--dt needs a frame time from 0.0001 s"},
        {"--headless --dt 0 --frames 1" + data, "--dt needs"},
        {"--headless --frames 2000000000" + data,
         "--frames needs a whole number of frames from 0 to 1000000000"},
        {"--headless --scene " + longName + " --frames 1" + data, longName},
        {"--headless --scene /tmp/" + longName + ".json --frames 1" + data, longName},
        {"--headless --scene " + std::string(5000, 'b') + " --frames 1" + data, "bbbb"},
        {"--headless --scene " + deepScene + " --frames 1" + data,
         deepScene + ": damaged JSON: objects and lists nested deeper than 256 levels"},
        {"--headless --scene Tiny --script " + deepScript + data, deepScript},
        {"--headless --scene Tiny --script " + hugeAxis + data, "step 1: the \"axis\" step is malformed"},
        {"--headless --scene " + nullTemplate + " --frames 1" + data,
         "object \"objects[1]\": \"template\" must name a template file"},
        {"--headless --scene NoSuchScene --frames 1" + data, "NoSuchScene"},
        {"--headless --frames many" + data, "--frames"},
        {"--headless --seconds 1e300" + data, "--seconds needs"},
        {"--headless --bogus" + data, "unknown option \"--bogus\""},
        {"--headless --scene" + data, "--scene needs a value"},
        {"--headless --frames 1 --seconds 1" + data, "not both"},
        {"--headless --scene Tiny --script /nonexistent/script.json" + data, "/nonexistent/script.json"},
        {"--headless --build nope --frames 1" + data, "no build list \"nope\""},
        {"--headless --build ../Scenes/loop --frames 1" + data, "no build list"},
        {"--headless --dt 1e-300 --seconds 1" + data, "frames"},
    };
    for (const Case& c : cases) {
        const Result r = runParkour(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.expect), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(Cli, ScriptStopEndsTheRunAndAFailedStepExitsThree) {
    const TempFolder folder("cli");
    const std::string dir = folder.string();
    std::filesystem::create_directories(dir);
    const std::string stop = dir + "/stop.json";
    FILE* f = fopen(stop.c_str(), "w");
    fputs(R"({"steps": [{"at": 0.5, "stop": true}]})", f);
    fclose(f);
    Result r = runParkour("--headless --scene Tiny --seconds 10 --print-state --data-dir " + dir +
                          " --script " + stop);
    ASSERT_EQ(r.status, 0) << r.out;
    // Half a second at 60 frames a second is 30 frames, where --seconds 10 alone would have run
    // 600.
    EXPECT_EQ(lastJsonLine(r.out)["frame"], 30);

    const std::string press = dir + "/press.json";
    f = fopen(press.c_str(), "w");
    fputs(R"({"steps": [{"at": 0.1, "press": "Nowhere/Button"}]})", f);
    fclose(f);
    r = runParkour("--headless --scene Tiny --seconds 1 --data-dir " + dir + " --script " + press);
    // Status 3 tells a well-formed script whose step failed during play from input refused with
    // status 2.
    EXPECT_EQ(r.status, 3) << r.out;
    EXPECT_NE(r.out.find("Nowhere/Button"), std::string::npos) << r.out;
}

TEST(Cli, WatchedObjectsJoinThePrintedState) {
    const TempFolder data("cli");
    const Result r = runParkour("--headless --scene Tiny --frames 3 --print-state --watch Camera --watch "
                                "Ground/Marker --watch Nowhere/At/All --data-dir " +
                                data.string());
    ASSERT_EQ(r.status, 0) << r.out;
    const auto objects = lastJsonLine(r.out)["objects"];
    ASSERT_TRUE(objects.is_object()) << r.out;
    EXPECT_EQ(objects["Camera"]["position"], nlohmann::json({0.0, 1.0, -10.0}));
    EXPECT_EQ(objects["Camera"]["active"], true);
    EXPECT_EQ(objects["Ground/Marker"]["position"][1], 1.0) << "world position, through the parent";
    // A watched path that matches nothing keeps its key with a null value, so it differs from a
    // path nobody asked for.
    EXPECT_TRUE(objects.contains("Nowhere/At/All"));
    EXPECT_TRUE(objects["Nowhere/At/All"].is_null());
}

TEST(Cli, AnotherBuildListStartsAtItsFirstSceneWithItsOwnIndices) {
    const TempFolder data("cli");
    const Result r =
        runParkour("--headless --build loop --frames 2 --print-state --data-dir " + data.string());
    ASSERT_EQ(r.status, 0) << r.out;
    const auto state = lastJsonLine(r.out);
    EXPECT_EQ(state["scene"], "Tiny");
    EXPECT_EQ(state["buildIndex"], 0);
    // Naming a scene changes where the run starts, but the index still comes from the chosen list,
    // where Second follows Tiny.
    const Result tiny = runParkour(
        "--headless --build loop --scene Second --frames 2 --print-state --data-dir " + data.string());
    ASSERT_EQ(tiny.status, 0) << tiny.out;
    EXPECT_EQ(lastJsonLine(tiny.out)["buildIndex"], 1);
}

// A latency of a day or of centuries in the network file is cut to a minute with a warning naming the
// file and the field, and the run still ends when it should: its end does not wait for callbacks.
TEST(Cli, HugeAdLatenciesAreCutAndTheRunEndsOnTime) {
    const TempFolder data("cli");
    writeFile(data / "ads-network.json", R"({"appOpen": {"latency": 86400}, "interstitial": {"latency": 1e10},
                                            "rewarded": {"latency": 1e300}, "banner": {"latency": 5}})");
    const Result r =
        runParkour("--headless --scene " + std::string(PARKOUR_TEST_FIXTURES) +
                       "/Scenes/AdsServiceScene.json --seconds 4 --print-state --data-dir " + data.string(),
                   PARKOUR_ASSETS_DIR);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(lastJsonLine(r.out)["frame"], 240);
    for (const char* field : {"appOpen.latency", "interstitial.latency", "rewarded.latency"})
        EXPECT_NE(r.out.find("ads-network.json: \"" + std::string(field) + "\" of "), std::string::npos)
            << field;
    // Five seconds is under the one-minute limit, so this field must draw no warning; it shows
    // that only the excessive values are reported.
    EXPECT_EQ(r.out.find("\"banner.latency\""), std::string::npos) << r.out;
}

// Named pipes in place of the store and of the services' files would block the run for good: each is
// reported and skipped, the game starts and reaches its menu, and the pipes are left as they are.
TEST(Cli, NamedPipesInPlaceOfDataFilesAreSkipped) {
    const TempFolder data("cli");
    const char* files[] = {"settings.db", "ads-network.json", "remote-config.json", "analytics.jsonl"};
    for (const char* f : files)
        ASSERT_EQ(mkfifo((data / f).c_str(), 0644), 0) << f;
    const TempFolder scripts("cli-script");
    writeFile(scripts / "script.json",
              R"({"steps": [{"at": 10.4, "press": "AdOverlay/Close"}]})"); // the app-open ad
    const Result r = runParkour("--headless --seconds 16 --print-state --data-dir " + data.string() +
                                    " --script " + (scripts / "script.json").string(),
                                PARKOUR_ASSETS_DIR);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(lastJsonLine(r.out)["scene"], "QV_GameMenu");
    for (const char* f : files) {
        bool named = false;
        for (size_t at = r.out.find("[error]"); at != std::string::npos; at = r.out.find("[error]", at + 1)) {
            const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
            named |= line.find((data / f).string()) != std::string::npos &&
                     line.find("named pipe") != std::string::npos;
        }
        EXPECT_TRUE(named) << "no error line names the pipe " << f << "\n" << r.out;
        EXPECT_TRUE(std::filesystem::is_fifo(data / f)) << f;
    }
}
