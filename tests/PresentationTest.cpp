#include "EngineFixture.h"
#include "HeadlessPresentation.h"

#include "engine/app/WindowPresentation.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stb_image.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;

namespace {

// A picture read back from a PNG file.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // The colour at a point in pixels from the top-left corner.
    glm::ivec3 at(glm::vec2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
        const int y = std::clamp(static_cast<int>(p.y), 0, height - 1);
        const uint8_t* px = &rgba[static_cast<size_t>(y * width + x) * 4];
        return {px[0], px[1], px[2]};
    }
};

Picture loadPng(const std::string& path) {
    Picture p;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
    if (!data) return {};
    p.rgba.assign(data, data + static_cast<size_t>(p.width * p.height) * 4);
    stbi_image_free(data);
    return p;
}

glm::ivec3 rgb(unsigned hex) {
    return {static_cast<int>(hex >> 16), static_cast<int>((hex >> 8) & 0xFF), static_cast<int>(hex & 0xFF)};
}

::testing::AssertionResult near(glm::ivec3 seen, glm::ivec3 expected, int tolerance = 10) {
    const glm::ivec3 d = glm::abs(seen - expected);
    if (std::max({d.x, d.y, d.z}) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << seen.x << ", " << seen.y << ", " << seen.z << ") is not near (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

struct ProgramRun {
    int status = -1;
    std::string out;
};

// Runs the real program over the game's own assets; standard error goes with the output.
ProgramRun runParkour(const std::string& args) {
    ProgramRun r;
    FILE* p = popen((std::string(PARKOUR_BINARY) + " " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;)
        r.out.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// The demo scene loaded in this process, for the places of its widgets, and pictures of it drawn by the
// presentation as the program draws them (each test opens its own offscreen window).
class PresentationTest : public EngineFixture {
protected:
    static constexpr glm::ivec2 kShotSize{640, 360};

    std::filesystem::path assetsDir() const override { return PARKOUR_ASSETS_DIR; }

    void SetUp() override {
        EngineFixture::SetUp();
        screen(kShotSize);
        SceneManager::loadSceneNow("Demo");
        frames(1);
    }
    void TearDown() override {
        presentation.reset();
        EngineFixture::TearDown();
    }
    static void TearDownTestSuite() { std::filesystem::remove(shotFile()); }

    // The screen is this size until the next call.
    void screen(glm::ivec2 size) {
        size_ = size;
        Input::setScreenSize(size.x, size.y);
    }
    // The picture the presentation draws of the world as it stands.
    Picture shot() {
        EXPECT_EQ(size_, kShotSize);
        if (!presentation) presentation = headlessPresentation(kShotSize);
        drawKept(*presentation);
        std::string error;
        EXPECT_TRUE(presentation->screenshot(shotFile(), error)) << error;
        return loadPng(shotFile());
    }
    // Test processes run side by side: each has its own file.
    static std::string shotFile() {
        return (std::filesystem::path(testing::TempDir()) /
                ("presentation_test_" + std::to_string(getpid()) + ".png"))
            .string();
    }

    static Object& find(const std::string& path) {
        Object* o = Object::find(path);
        if (!o) throw std::runtime_error("the demo has no " + path);
        return *o;
    }
    // A widget's screen rectangle in pixels from the top-left corner: x0, y0, x1, y1.
    glm::vec4 box(const std::string& path) const {
        const UiRect r = find(path).getComponent<RectTransform>()->screenRect();
        const float h = static_cast<float>(size_.y);
        return {r.x, h - r.y - r.height, r.x + r.width, h - r.y};
    }
    // A point of a widget's rectangle, by fractions of its width and height from the top-left corner.
    glm::vec2 point(const std::string& path, glm::vec2 fraction = glm::vec2(0.5f)) const {
        const glm::vec4 b = box(path);
        return glm::vec2(b.x, b.y) + fraction * glm::vec2(b.z - b.x, b.w - b.y);
    }

    glm::ivec2 size_ = kShotSize;
    std::unique_ptr<WindowPresentation> presentation;
};

// Where two pictures differ: x0, y0, x1, y1 (x1 < x0 when nowhere).
glm::ivec4 changedArea(const Picture& a, const Picture& b) {
    glm::ivec4 area{a.width, a.height, -1, -1};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const glm::ivec3 d = glm::abs(a.at({x, y}) - b.at({x, y}));
            if (d.x + d.y + d.z < 60) continue;
            area = {std::min(area.x, x), std::min(area.y, y), std::max(area.z, x), std::max(area.w, y)};
        }
    return area;
}

} // namespace

// --- The program ---

TEST_F(PresentationTest, HeadlessScreenshotShowsTheDemoAtEachSize) {
    const TempFolder folder("presentation-cli");
    const auto dir = folder.path();
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        const std::string name = std::to_string(size.x) + "x" + std::to_string(size.y);
        SCOPED_TRACE(name);
        const std::string file = (dir / (name + ".png")).string();
        const ProgramRun r = runParkour("--headless --scene Demo --frames 20 --size " + name +
                                        " --screenshot " + file + " --data-dir " + (dir / "data").string());
        ASSERT_EQ(r.status, 0) << r.out;
        const Picture p = loadPng(file);
        ASSERT_EQ(p.width, size.x);
        ASSERT_EQ(p.height, size.y);

        std::set<int> colours;
        for (size_t i = 0; i < p.rgba.size(); i += 4)
            colours.insert(p.rgba[i] << 16 | p.rgba[i + 1] << 8 | p.rgba[i + 2]);
        EXPECT_GT(colours.size(), 500u);

        screen(size);
        EXPECT_TRUE(near(p.at(point("Canvas/Joystick/Handle")), rgb(0xFF8C1A)));
        EXPECT_TRUE(near(p.at(point("Canvas/Sprites/Circle")), rgb(0xFF66CC)));
        // The red box of the 3D world shows where the camera puts it.
        const glm::vec3 s = Camera::main()->worldToScreenPoint(find("Box").transform().position());
        const glm::ivec3 boxColour = p.at({s.x, static_cast<float>(size.y) - s.y});
        EXPECT_GT(boxColour.r, boxColour.g + 60) << boxColour.r << " " << boxColour.g;
        EXPECT_GT(boxColour.r, boxColour.b + 60) << boxColour.r << " " << boxColour.b;
    }
}

TEST_F(PresentationTest, ScriptScreenshotStepWritesAPictureAndABadPathFailsTheStep) {
    const TempFolder folder("presentation-script");
    const auto dir = folder.path();
    const std::string shot = (dir / "step.png").string();
    const std::string script = (dir / "script.json").string();
    std::ofstream(script) << R"({"steps": [{"at": 0.2, "screenshot": ")" << shot
                          << R"("}, {"at": 0.5, "screenshot": "/nonexistent-folder/shot.png"}]})";
    const ProgramRun r = runParkour("--headless --scene Demo --seconds 1 --script " + script +
                                    " --data-dir " + (dir / "data").string());
    EXPECT_EQ(r.status, 3) << r.out;
    EXPECT_NE(r.out.find("/nonexistent-folder/shot.png"), std::string::npos) << r.out;
    const Picture p = loadPng(shot);
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
}

// A screenshot goes to a regular file or a new path only: a named pipe or a device in its place is
// refused at once (never waited on, never reported as written), on the command line and in a step.
TEST_F(PresentationTest, ScreenshotsRefuseWhatIsNotARegularFile) {
    const TempFolder folder("presentation-pipe");
    const auto dir = folder.path();
    const std::string pipe = (dir / "shot.png").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const std::string data = " --data-dir " + (dir / "data").string();
    struct Case {
        std::string target;
        const char* expect;
    };
    for (const Case& c : {Case{pipe, "is a named pipe"}, Case{"/dev/full", "is a device"}}) {
        SCOPED_TRACE(c.target);
        ProgramRun r = runParkour("--headless --scene Demo --frames 2 --screenshot " + c.target + data);
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find(c.expect), std::string::npos) << r.out;
        const std::string script = (dir / "script.json").string();
        std::ofstream(script) << R"({"steps": [{"at": 0.1, "screenshot": ")" << c.target << R"("}]})";
        r = runParkour("--headless --scene Demo --seconds 0.5 --script " + script + data);
        EXPECT_EQ(r.status, 3) << r.out;
        EXPECT_NE(r.out.find(c.expect), std::string::npos) << r.out;
    }
}

// --- Widgets as drawn ---

TEST_F(PresentationTest, ButtonsShowWhetherTheyCanBePressed) {
    const std::string play = "Canvas/Controls/PlayButton";
    Object& button = find(play);
    const glm::vec2 spot = point(play, {0.1f, 0.5f}); // clear of the label
    button.setActive(false);
    const glm::ivec3 behind = shot().at(spot);
    button.setActive(true);
    const glm::ivec3 base = rgb(0x2EB84B);
    EXPECT_TRUE(near(shot().at(spot), base));

    // Held down: the pressed tint.
    Input::beginTouch(1, glm::vec2(spot.x, static_cast<float>(size_.y) - spot.y));
    frames(1);
    ASSERT_TRUE(find(play).getComponent<Button>()->pressed());
    EXPECT_TRUE(near(shot().at(spot), glm::ivec3(glm::vec3(base) * 0.78f), 6));
    Input::endTouch(1);
    frames(2);

    // Not interactable: the disabled tint, half transparent over what is behind.
    find(play).getComponent<Button>()->interactable = false;
    const glm::vec3 expected = glm::vec3(base) * 0.78f * 0.5f + glm::vec3(behind) * 0.5f;
    EXPECT_TRUE(near(shot().at(spot), glm::ivec3(expected), 6));
}

TEST_F(PresentationTest, FilledImagesShowTheirShare) {
    const std::string bar = "Canvas/Controls/Progress", timer = "Canvas/Timer";
    auto ringPoint = [&](float degreesClockwiseFromTop) { // between the inner disc and the edge
        const float a = glm::radians(degreesClockwiseFromTop);
        const glm::vec4 b = box(timer);
        const float r = (b.z - b.x) * 0.5f * (47.0f / 55.0f);
        return point(timer) + glm::vec2(std::sin(a), -std::cos(a)) * r;
    };
    auto yellow = [](glm::ivec3 c) { return c.r > 200 && c.g > 170 && c.b < 90; };

    Picture p = shot();
    EXPECT_TRUE(near(p.at(point(bar, {0.3f, 0.5f})), rgb(0x33CC66)));
    EXPECT_TRUE(near(p.at(point(bar, {0.8f, 0.5f})), rgb(0x3C3C46)));
    for (float deg : {20.0f, 120.0f, 230.0f})
        EXPECT_TRUE(yellow(p.at(ringPoint(deg)))) << deg;
    for (float deg : {265.0f, 340.0f})
        EXPECT_FALSE(yellow(p.at(ringPoint(deg)))) << deg;

    find(bar + "/Fill").getComponent<Image>()->fillAmount = 0.2f;
    find(timer + "/Fill").getComponent<Image>()->fillAmount = 0.25f;
    p = shot();
    EXPECT_TRUE(near(p.at(point(bar, {0.3f, 0.5f})), rgb(0x3C3C46)));
    EXPECT_TRUE(yellow(p.at(ringPoint(20.0f))));
    EXPECT_FALSE(yellow(p.at(ringPoint(120.0f))));
}

TEST_F(PresentationTest, TextsSitWhereTheirAlignmentPutsThemAtTheCanvasScale) {
    const char* names[] = {"UpperLeft", "Centre", "LowerRight"};
    Object* texts[3];
    for (int i = 0; i < 3; ++i)
        texts[i] = &find(std::string("Canvas/Texts/") + names[i]);
    auto only = [&](const char* shown) {
        for (int i = 0; i < 3; ++i)
            texts[i]->setActive(shown && std::string(names[i]) == shown);
    };
    // Where the text's ink lies, against a picture without any of them.
    auto inkOf = [&](const char* name) {
        only(nullptr);
        const Picture none = shot();
        only(name);
        return changedArea(none, shot());
    };
    struct Case {
        const char* name;
        glm::vec2 fraction; // the point of the text's rectangle its ink gathers at
    };
    const Case cases[] = {{"UpperLeft", {0, 0}}, {"Centre", {0.5f, 0.5f}}, {"LowerRight", {1, 1}}};
    glm::ivec4 small{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::ivec4 ink = inkOf(c.name);
        ASSERT_LE(ink.x, ink.z) << "no text drawn";
        const glm::vec4 b = box(std::string("Canvas/Texts/") + c.name);
        // The ink's edge (or middle) on each axis against the rectangle's, within a fifth of a line.
        const glm::vec2 inkAt(glm::mix(float(ink.x), float(ink.z), c.fraction.x),
                              glm::mix(float(ink.y), float(ink.w), c.fraction.y));
        const glm::vec2 target = glm::mix(glm::vec2(b.x, b.y), glm::vec2(b.z, b.w), c.fraction);
        EXPECT_NEAR(inkAt.x, target.x, 4.0f);
        EXPECT_NEAR(inkAt.y, target.y, 6.0f);
        if (c.name == std::string("Centre")) small = ink;
    }
    // Font sizes are in canvas units: twice the canvas scale, twice the letters.
    find("Canvas").getComponent<Canvas>()->referenceResolution /= 2.0f;
    const glm::ivec4 large = inkOf("Centre");
    EXPECT_NEAR(float(large.w - large.y) / float(small.w - small.y), 2.0f, 0.25f);
    EXPECT_NEAR(float(large.z - large.x) / float(small.z - small.x), 2.0f, 0.25f);
}

TEST_F(PresentationTest, MeshGraphicDrawsTheTrianglesTheGameGives) {
    auto* mesh = find("Canvas/Graph").getComponent<MeshGraphic>();
    const glm::vec2 size = find("Canvas/Graph").getComponent<RectTransform>()->rect().size();
    // One triangle over the lower-left half, in canvas units from the rectangle's bottom-left corner.
    mesh->vertices = {{{0, 0}, Color::red()}, {{size.x, 0}, Color::red()}, {{0, size.y}, Color::red()}};
    mesh->indices = {0, 1, 2};
    const Picture p = shot();
    EXPECT_TRUE(near(p.at(point("Canvas/Graph", {0.2f, 0.8f})), rgb(0xFF0000)));
    EXPECT_FALSE(near(p.at(point("Canvas/Graph", {0.8f, 0.2f})), rgb(0xFF0000), 60));
    // The graphic's own colour tints its vertices.
    mesh->color = Color(0, 0, 1, 1);
    EXPECT_TRUE(near(shot().at(point("Canvas/Graph", {0.2f, 0.8f})), rgb(0x000000)));
}

TEST_F(PresentationTest, FocusedInputFieldShowsACaretAfterItsText) {
    const std::string path = "Canvas/Controls/NameField";
    auto* field = find(path).getComponent<InputField>();
    field->setText("Ana");
    const Picture unfocused = shot();
    field->setFocused(true);
    ASSERT_LT(std::fmod(Time::realtimeSinceStartup(), 1.0), 0.5); // the caret's on time
    const Picture focused = shot();
    const glm::ivec4 caret = changedArea(unfocused, focused);
    ASSERT_LE(caret.x, caret.z) << "no caret drawn";
    EXPECT_LE(caret.z - caret.x, 4); // a thin bar
    const glm::vec4 text = box(path + "/Text");
    EXPECT_GT(caret.x, text.x + 5); // after "Ana", not at the start
    EXPECT_LT(caret.x, text.x + 40);
    EXPECT_GT(caret.y, box(path).y);
    EXPECT_LT(caret.w, box(path).w);
}

TEST_F(PresentationTest, UnknownSpriteIsAPlainRectangleWarnedOnce) {
    auto* image = find("Canvas/Sprites/Circle").getComponent<Image>();
    image->sprite = "no-such-picture";
    const glm::vec2 corner = point("Canvas/Sprites/Circle", {0.05f, 0.05f}); // outside the disc
    EXPECT_TRUE(near(shot().at(corner), rgb(0xFF66CC)));
    shot();
    EXPECT_EQ(Log::count("no-such-picture"), 1);
}
