// The readout of the drawn interface: what the last frame drew, element by element, in window pixels.
#include "EngineFixture.h"
#include "HeadlessPresentation.h"
#include "ScopedEnv.h"

#include "engine/ads/AdNetwork.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/MobileAds.h"
#include "engine/app/Runner.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stb_image.h>
#include <unistd.h>

using namespace engine;

namespace {

class UiReadoutTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ads::AdNetwork::configure(dataDir);
    }
    void TearDown() override {
        presentation_.reset();
        ads::AdNetwork::waitIdle();
        EngineFixture::TearDown();
    }

    // Opens an offscreen window of this size over the readout fixture.
    void open(glm::ivec2 size) {
        presentation_.reset();
        Input::setScreenSize(size.x, size.y);
        presentation_ = headlessPresentation(size);
        SceneManager::loadSceneNow("UiReadout");
        frames(1);
    }
    const std::vector<UiElement>& draw() {
        drawKept(*presentation_);
        return presentation_->drawnInterface();
    }
    static const UiElement* find(const std::vector<UiElement>& drawn, const std::string& path) {
        auto it =
            std::find_if(drawn.begin(), drawn.end(), [&](const UiElement& e) { return e.path == path; });
        return it == drawn.end() ? nullptr : &*it;
    }
    // A widget's box in window pixels from the top-left corner.
    static Renderer::Rect box(const std::string& path, glm::ivec2 size) {
        const UiRect r = Object::findPath(path)->getComponent<RectTransform>()->screenRect();
        return {r.x, static_cast<float>(size.y) - r.y - r.height, r.width, r.height};
    }

    std::unique_ptr<WindowPresentation> presentation_;
};

::testing::AssertionResult inside(const Renderer::Rect& inner, const Renderer::Rect& outer) {
    if (inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
        inner.x + inner.width <= outer.x + outer.width + 0.5f &&
        inner.y + inner.height <= outer.y + outer.height + 0.5f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "[" << inner.x << ", " << inner.y << ", " << inner.width << ", "
                                         << inner.height << "] is not inside [" << outer.x << ", " << outer.y
                                         << ", " << outer.width << ", " << outer.height << "]";
}

const glm::ivec2 kSizes[] = {{1280, 720}, {720, 1280}};

} // namespace

TEST_F(UiReadoutTest, ElementsInDrawingOrderWithRectsInWindowPixelsAtEachSize) {
    for (glm::ivec2 size : kSizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        open(size);
        const std::vector<UiElement>& drawn = draw();
        std::vector<std::string> paths;
        for (const UiElement& e : drawn)
            paths.push_back(e.path);
        EXPECT_EQ(paths,
                  (std::vector<std::string>{"Canvas/Corner", "Canvas/Label", "Canvas/Note", "Canvas/Fit",
                                            "Canvas/Overflow", "Canvas/Bar", "Canvas/Edge"}));

        // The canvas follows the window's width: the corner picture is 200 x 100 canvas units.
        const float scale = static_cast<float>(size.x) / 1280.0f;
        const UiElement& corner = drawn.at(0);
        EXPECT_NEAR(corner.rect.x, static_cast<float>(size.x) - 200.0f * scale, 0.5f);
        EXPECT_NEAR(corner.rect.y, 0.0f, 0.5f);
        EXPECT_NEAR(corner.rect.width, 200.0f * scale, 0.5f);
        EXPECT_NEAR(corner.rect.height, 100.0f * scale, 0.5f);
        EXPECT_FALSE(corner.text);
        EXPECT_TRUE(corner.opaque);

        // A text gives its glyphs, not its box: centred in it and about a capital letter high.
        const UiElement& label = drawn.at(1);
        EXPECT_EQ(label.text, "Hello");
        const Renderer::Rect labelBox = box("Canvas/Label", size);
        EXPECT_TRUE(inside(label.rect, labelBox));
        EXPECT_NEAR(label.rect.x + label.rect.width * 0.5f, labelBox.x + labelBox.width * 0.5f, 2.0f);
        EXPECT_NEAR(label.rect.y + label.rect.height * 0.5f, labelBox.y + labelBox.height * 0.5f, 4.0f);
        EXPECT_GT(label.rect.height, 40.0f * scale * 0.6f);
        EXPECT_LT(label.rect.height, 40.0f * scale);
        EXPECT_FALSE(label.opaque || label.cut || label.ad);
    }
}

TEST_F(UiReadoutTest, TextRectsAreTheGlyphsAfterWrappingBestFitAndTheWindowEdge) {
    for (glm::ivec2 size : kSizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        open(size);
        const float scale = static_cast<float>(size.x) / 1280.0f;
        const std::vector<UiElement>& drawn = draw();

        // Wrapped between words to the box's width, from its upper-left corner, in several lines.
        const UiElement* note = find(drawn, "Canvas/Note");
        ASSERT_TRUE(note);
        const Renderer::Rect noteBox = box("Canvas/Note", size);
        EXPECT_TRUE(inside(note->rect, noteBox));
        EXPECT_NEAR(note->rect.x, noteBox.x, 4.0f);
        EXPECT_GT(note->rect.height, 3.0f * 30.0f * scale);

        // Best fit shrinks the text into its box; the same text without it runs out of the box.
        const UiElement* fit = find(drawn, "Canvas/Fit");
        const UiElement* overflow = find(drawn, "Canvas/Overflow");
        ASSERT_TRUE(fit && overflow);
        EXPECT_TRUE(inside(fit->rect, box("Canvas/Fit", size)));
        EXPECT_FALSE(inside(overflow->rect, box("Canvas/Overflow", size)));
        EXPECT_LT(fit->rect.height, overflow->rect.height);
        EXPECT_FALSE(fit->cut || overflow->cut);

        // Glyphs past the window's edge are not drawn: the rect ends at the edge and the text is cut.
        const UiElement* edge = find(drawn, "Canvas/Edge");
        ASSERT_TRUE(edge);
        EXPECT_TRUE(edge->cut);
        EXPECT_NEAR(edge->rect.x + edge->rect.width, static_cast<float>(size.x), 0.5f);
        EXPECT_LT(edge->rect.width, 200.0f * scale);
    }
}

TEST_F(UiReadoutTest, AdBannersAndTheirLabelsAreFlaggedAndDrawnLast) {
    std::ofstream(dataDir / "ads-network.json") << R"({"banner": {"latency": 0}})";
    ads::AdNetwork::configure(dataDir);
    for (glm::ivec2 size : kSizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        open(size);
        ads::BannerView banner(ads::MobileAds::testUnitId(ads::AdFormat::Banner),
                               ads::BannerView::Size::Banner, ads::BannerView::Position::TopRight);
        banner.loadAd();
        ads::AdNetwork::waitIdle();
        frames(2);
        const std::vector<UiElement>& drawn = draw();
        ASSERT_GE(drawn.size(), 2u);
        const UiElement& picture = drawn[drawn.size() - 2];
        const UiElement& label = drawn.back();
        EXPECT_EQ(picture.path, "AdBanners/Banner");
        EXPECT_EQ(label.path, "AdBanners/Banner/Label");
        EXPECT_TRUE(picture.ad && label.ad);
        EXPECT_TRUE(label.text);
        // 320 x 50 at the top right corner: the banners' canvas keeps its scale at both sizes.
        EXPECT_NEAR(picture.rect.x, static_cast<float>(size.x) - 320.0f, 0.5f);
        EXPECT_NEAR(picture.rect.y, 0.0f, 0.5f);
        EXPECT_NEAR(picture.rect.width, 320.0f, 0.5f);
        EXPECT_TRUE(std::none_of(drawn.begin(), drawn.end() - 2, [](const UiElement& e) { return e.ad; }));
        banner.destroy();
        frames(1);
    }
}

// A widget turned by its transform is drawn turned about its pivot, and read out as what it covers.
TEST_F(UiReadoutTest, TurnedWidgetsAreDrawnAndReadOutTurned) {
    open({1280, 720});
    const UiElement* bar = find(draw(), "Canvas/Bar");
    ASSERT_TRUE(bar);
    const Renderer::Rect flat = box("Canvas/Bar", {1280, 720}); // 200 x 40 before the turn
    EXPECT_NEAR(bar->rect.width, flat.height, 0.5f);
    EXPECT_NEAR(bar->rect.height, flat.width, 0.5f);
    EXPECT_NEAR(bar->rect.x + bar->rect.width * 0.5f, flat.x + flat.width * 0.5f, 0.5f);
    EXPECT_NEAR(bar->rect.y + bar->rect.height * 0.5f, flat.y + flat.height * 0.5f, 0.5f);
    EXPECT_FALSE(bar->opaque) << "its rect is not what it covers";

    // In the picture: red above and below the middle, not beside it.
    const std::string file =
        (std::filesystem::path(testing::TempDir()) / ("ui_readout_" + std::to_string(getpid()) + ".png"))
            .string();
    std::string error;
    ASSERT_TRUE(presentation_->screenshot(file, error)) << error;
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &n, 3);
    std::filesystem::remove(file);
    ASSERT_TRUE(pixels);
    auto red = [&](float x, float y) {
        const stbi_uc* p = pixels + (static_cast<int>(y) * w + static_cast<int>(x)) * 3;
        return p[0] > 200 && p[1] < 60 && p[2] < 60;
    };
    const glm::vec2 middle(flat.x + flat.width * 0.5f, flat.y + flat.height * 0.5f);
    EXPECT_TRUE(red(middle.x, middle.y - 80));
    EXPECT_TRUE(red(middle.x, middle.y + 80));
    EXPECT_FALSE(red(middle.x - 80, middle.y));
    stbi_image_free(pixels);
}

// The program prints the readout of its last frame with --ui, headless as in a window.
TEST(UiReadoutProgramTest, PrintStateWithUiListsTheLastFrame) {
    const ScopedEnv assets{"PARKOUR_ASSETS", PARKOUR_TEST_FIXTURES};
    const TempFolder data{"ui-readout"};
    auto run = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{
            "--headless", "--scene",  "UiReadout",     "--frames",   "3",
            "--size",     "720x1280", "--print-state", "--data-dir", data.path().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out, err;
        EXPECT_EQ(Runner::run(args, out, err), 0) << err.str();
        return nlohmann::json::parse(out.str());
    };
    const nlohmann::json withUi = run({"--ui"});
    ASSERT_TRUE(withUi.contains("ui"));
    const nlohmann::json& ui = withUi["ui"];
    ASSERT_EQ(ui.size(), 7u);
    EXPECT_EQ(ui[0], nlohmann::json::parse(R"({"path": "Canvas/Corner", "rect": [608, 0, 112, 56],
                                               "opaque": true})"));
    EXPECT_EQ(ui[1]["text"], "Hello");
    EXPECT_EQ(ui[6]["path"], "Canvas/Edge");
    EXPECT_EQ(ui[6]["cut"], true);
    for (const auto& e : ui) {
        ASSERT_EQ(e["rect"].size(), 4u);
        EXPECT_FALSE(e.contains("ad"));
    }
    EXPECT_FALSE(run({}).contains("ui"));
}
