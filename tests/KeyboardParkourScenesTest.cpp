// The two keyboard parkour scenes played as a player would: the real program loop over the real scene,
// with keys held and released by a script, and the character's place watched at the end.
#include "ScopedEnv.h"
#include "TempFolder.h"

#include "engine/app/Runner.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

using nlohmann::json;

namespace {

struct CourseRun {
    const char* what;
    const char* scene;
    const char* character;
    json steps;
    double seconds;
    float beyondZ; // the character ends further along the course than this
    float aboveY;  // standing on the floor or on an obstacle, never under the floor
};

// Holds a key from one moment to another.
json held(const char* key, double from, double to) {
    return json::array({{{"at", from}, {"hold", key}}, {{"at", to}, {"release", key}}});
}
json joined(std::initializer_list<json> parts) {
    json all = json::array();
    for (const json& p : parts)
        for (const json& step : p)
            all.push_back(step);
    return all;
}

TEST(KeyboardParkourScenesTest, ScriptedRunsGoThroughTheCourses) {
    const CourseRun runs[] = {
        // The runner runs by itself; W keeps its heading. Over a low wall, a hurdle and a raised block.
        {"sensing, W held", "SensingParkour", "Runner", held("W", 0.3, 5.0), 5.5, 45.0f, -0.01f},
        // Then Left Control slides it under the bar and E climbs the green wall; it runs on over its top.
        {"sensing, the whole first straight", "SensingParkour", "Runner",
         joined({held("W", 0.3, 3.0), held("Left Ctrl", 6.1, 6.3), held("E", 7.6, 10.0)}), 11.0, 75.0f,
         -0.01f},
        // W walks: vaults two low boxes, climbs the wall it walks into and stops at the bar.
        {"free, W held", "IKParkour", "Player", held("W", 0.5, 8.0), 8.0, 25.0f, -0.01f},
        // S slides under the bar, W vaults the low wall, D steps around the high one, W vaults onto the
        // ledge and walks off its far end.
        {"free, the whole course", "IKParkour", "Player",
         joined({held("W", 0.5, 13.5), held("S", 7.4, 8.2), held("D", 8.8, 9.8)}), 13.5, 62.0f, -0.01f},
    };
    for (const CourseRun& r : runs) {
        SCOPED_TRACE(r.what);
        const ScopedEnv assets("PARKOUR_ASSETS", PARKOUR_ASSETS_DIR);
        const TempFolder data("keyboard-parkour");
        const auto script = data.path() / "script.json";
        std::ofstream(script) << json{{"steps", r.steps}}.dump();
        std::ostringstream out, err;
        const int status = engine::Runner::run(
            {"--headless", "--scene", r.scene, "--seconds", std::to_string(r.seconds), "--script",
             script.string(), "--data-dir", data.string(), "--print-state", "--watch", r.character},
            out, err);
        ASSERT_EQ(status, 0) << err.str();
        const json state = json::parse(out.str());
        const json& at = state["objects"][r.character]["position"];
        ASSERT_TRUE(at.is_array()) << out.str();
        EXPECT_GT(at[2].get<float>(), r.beyondZ);
        EXPECT_GT(at[1].get<float>(), r.aboveY);
    }
}

} // namespace
