#include "TempFolder.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>

namespace {
struct Result {
    int status;
    std::string out;
};

// Runs the real program with the test scenes folder; standard error goes with the output.
Result runParkour(const std::string& args) {
    const std::string cmd =
        "PARKOUR_ASSETS=" + std::string(PARKOUR_TEST_FIXTURES) + " " + PARKOUR_BINARY + " " + args + " 2>&1";
    Result r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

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
    const Case cases[] = {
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
    EXPECT_EQ(lastJsonLine(r.out)["frame"], 30);

    const std::string press = dir + "/press.json";
    f = fopen(press.c_str(), "w");
    fputs(R"({"steps": [{"at": 0.1, "press": "Nowhere/Button"}]})", f);
    fclose(f);
    r = runParkour("--headless --scene Tiny --seconds 1 --data-dir " + dir + " --script " + press);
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
    const Result tiny = runParkour(
        "--headless --build loop --scene Second --frames 2 --print-state --data-dir " + data.string());
    ASSERT_EQ(tiny.status, 0) << tiny.out;
    EXPECT_EQ(lastJsonLine(tiny.out)["buildIndex"], 1);
}
