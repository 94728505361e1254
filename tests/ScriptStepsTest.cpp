#include "ScopedEnv.h"
#include "TempFolder.h"

#include "engine/app/Runner.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace engine;

namespace {

// What the input looked like in each frame of a run.
struct Seen {
    double time;
    bool w, rightButton;
    glm::vec2 mouse;
    float mouseX, scroll;
};
std::vector<Seen>& seen() {
    static std::vector<Seen> s;
    return s;
}

class InputProbe : public Behaviour {
public:
    void update() override {
        seen().push_back({Time::realtimeSinceStartup(), Input::getKey(KeyCode::W), Input::getMouseButton(1),
                          Input::mousePosition(), Input::getAxis("Mouse X"),
                          Input::getAxis("Mouse ScrollWheel")});
    }
};

int play(const nlohmann::json& steps, std::string& err) {
    const TempFolder data("script-steps");
    const auto file = data.path() / "script.json";
    std::ofstream(file) << nlohmann::json{{"steps", steps}}.dump();
    const ScopedEnv assets("PARKOUR_ASSETS", PARKOUR_TEST_FIXTURES);
    std::ostringstream out, errors;
    seen().clear();
    const int status = Runner::run({"--headless", "--scene", "InputProbe", "--seconds", "1.2", "--script",
                                    file.string(), "--data-dir", data.string(), "--size", "400x300"},
                                   out, errors);
    err = errors.str();
    return status;
}

const Seen& at(double t) {
    for (const Seen& s : seen())
        if (s.time >= t - 1e-9) return s;
    return seen().back();
}

} // namespace

ENGINE_COMPONENT(InputProbe);

// Keys and mouse buttons stay held from their hold step to their release step; the mouse pointer moves
// at once or over time (script points from the top-left corner); the wheel scrolls for one frame.
TEST(ScriptSteps, HoldReleaseMouseAndScroll) {
    std::string err;
    const int status = play(nlohmann::json::parse(R"([
        {"at": 0.1, "hold": "W"},
        {"at": 0.2, "hold": "Mouse Right"},
        {"at": 0.3, "release": "mouse right"},
        {"at": 0.5, "release": "W"},
        {"at": 0.1, "mouse": [100, 100]},
        {"at": 0.6, "mouse": [300, 100], "seconds": 0.4},
        {"at": 0.4, "scroll": 2}
    ])"),
                            err);
    ASSERT_EQ(status, 0) << err;
    EXPECT_FALSE(at(0.05).w);
    EXPECT_TRUE(at(0.15).w);
    EXPECT_TRUE(at(0.45).w);
    EXPECT_FALSE(at(0.55).w);
    EXPECT_FALSE(at(0.15).rightButton);
    EXPECT_TRUE(at(0.25).rightButton);
    EXPECT_FALSE(at(0.35).rightButton);
    EXPECT_EQ(at(0.15).mouse, glm::vec2(100, 200)); // 300 high: y from the bottom
    EXPECT_NEAR(at(0.8).mouse.x, 200.0f, 10.0f);    // half way along the glide
    EXPECT_GT(at(0.8).mouseX, 0.0f);                // moving right, frame by frame
    EXPECT_EQ(at(1.1).mouse, glm::vec2(300, 200));
    EXPECT_EQ(at(1.1).mouseX, 0.0f);
    float scrolled = 0.0f;
    for (const Seen& s : seen())
        scrolled += s.scroll;
    EXPECT_FLOAT_EQ(scrolled, 0.2f); // two notches at 0.1 each, in one frame
}

TEST(ScriptSteps, UnknownNamesAndMalformedStepsFail) {
    std::string err;
    EXPECT_EQ(play(nlohmann::json::parse(R"([{"at": 0.1, "hold": "NoSuchKey"}])"), err), 3);
    EXPECT_NE(err.find("step 1 (hold \"NoSuchKey\" at 0.100000 s) failed: unknown key name"),
              std::string::npos)
        << err;
    EXPECT_EQ(play(nlohmann::json::parse(R"([{"at": 0.1, "scroll": "up"}])"), err), 2);
    EXPECT_NE(err.find("step 1: the \"scroll\" step is malformed"), std::string::npos) << err;
    EXPECT_EQ(play(nlohmann::json::parse(R"([{"at": 0.1, "mouse": [1, 2], "to": [3, 4]}])"), err), 2);
}
