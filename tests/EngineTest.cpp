// The engine object: what a fresh one starts with, the order it ends in, its drawing step and the
// application's pause reaching behaviours.
#include "EngineFixture.h"
#include "TempFolder.h"
#include "TestComponents.h"

#include "engine/app/Presentation.h"
#include "engine/app/Runner.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"

#include <filesystem>
#include <sstream>
#include <unistd.h>

using namespace engine;

namespace {

// Names no seed, so engines built from these options share the default one, which the test of
// equal draws relies on. Each caller declares its TempFolder before its engines, so the folder is
// still there while they end and write to it.
engine::EngineOptions optionsFor(const TempFolder& data) {
    EngineOptions o;
    o.dataDir = data.path();
    o.assetsDir = PARKOUR_TEST_FIXTURES;
    o.logEchoLevel = LogLevel::Error;
    return o;
}

// A game class static that outlives scenes and engines.
struct Kept {
    static inline Ref<Object> object;
};

// Writes to the store and the log as it goes, as game components do in their last entry points.
class Leaver : public Behaviour {
public:
    // Uses both the clock and the store during teardown, so it leaves the right number only if
    // both still work by then.
    void onDisable() override { Settings::setInt("leftAtFrame", static_cast<int>(Time::frameCount())); }
    void onDestroy() override { Log::info("Leaver destroyed"); }
};

// Keeps each call in order, so a test can check how often a pause was heard as well as its value.
class PauseListener : public Behaviour {
public:
    std::vector<bool> heard;
    void onApplicationPause(bool paused) override { heard.push_back(paused); }
};

// Draws nothing; notes in the journal where in the frame it was asked to draw.
class JournalPresentation : public Presentation {
public:
    bool open(const RunOptions&, std::string&) override { return true; }
    bool pump() override { return true; }
    // Goes into the same journal as the entries of the scene's behaviours, so position alone tells
    // which came first.
    void draw() override { journal().push_back("draw"); }
    void keepNextFrame() override {}
    bool screenshot(const std::string&, std::string&) override { return true; }
    void close() override {}
};

// The files of this process that are open under `dir`.
int openFilesUnder(const std::filesystem::path& dir) {
    int n = 0;
    // On Linux this folder holds one symlink per open descriptor, pointing at the file behind it.
    // The iterator's own descriptor points into /proc, so it does not count for a data folder.
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const auto target = std::filesystem::read_symlink(fd.path(), ec);
        // A link that can't be read is skipped. Searching backwards from position 0 can match only
        // at the start, which makes this a prefix test.
        if (!ec && target.string().rfind(dir.string(), 0) == 0) ++n;
    }
    return n;
}

} // namespace

TEST(EngineTest, AFreshEngineStartsFromNothing) {
    TempFolder data("engine");
    {
        Engine first(optionsFor(data));
        Kept::object = Object::create("Old");
        // A changed scale and one frame move the clock's values off their defaults, so the checks
        // on the second engine can't pass just because nothing was ever touched.
        Time::setTimeScale(0.5f);
        first.frame(0.1);
        EXPECT_TRUE(Kept::object);
    }
    Engine second(optionsFor(data));
    EXPECT_FALSE(Kept::object) << "a reference into an engine that ended tests absent";
    // The reference is tested again after this, since a new object in a reused slot must not bring
    // the old reference back to life.
    Object::create("New"); // may take the old object's slot
    EXPECT_FALSE(Kept::object);
    EXPECT_EQ(Object::find("Old"), nullptr);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::timePrecise(), 0.0);
    EXPECT_EQ(SceneManager::activeSceneName(), "Untitled");
}

TEST(EngineTest, TheSameSeedGivesTheSameDrawsInEachEngine) {
    TempFolder data("engine");
    // The engine is local to the lambda, so the first one has ended before the second call builds
    // its own, and no generator state is meant to carry over between them.
    auto draws = [&] {
        Engine e(optionsFor(data));
        std::vector<int> out;
        for (int i = 0; i < 5; ++i)
            out.push_back(Random::range(0, 1000000));
        return out;
    };
    EXPECT_EQ(draws(), draws());
}

TEST(EngineTest, ObjectsLeaveBeforeTheSystemsTheyCallOnTheirWayOut) {
    TempFolder data("engine");
    {
        Engine e(optionsFor(data));
        Object::create("Leaver")->addComponent<Leaver>();
        // One leaver belongs to the scene and this one is kept across loads, so both kinds of
        // object are on their way out when the engine ends.
        Object* kept = Object::create("KeptLeaver");
        kept->addComponent<Leaver>();
        Object::dontDestroyOnLoad(kept);
        e.frame(1.0 / 60.0);
    }
    // Reads the value back through a new engine over the same folder. One frame was run, so 1 is
    // expected; the default of -1 would mean that nothing was stored.
    Engine after(optionsFor(data));
    EXPECT_EQ(Settings::getInt("leftAtFrame", -1), 1) << "the store was still open when the objects left";
}

TEST(EngineTest, AFailedFirstSceneStillEndsTheRunWhole) {
    TempFolder data("engine");
    std::ostringstream out, err;
    const int status =
        Runner::run({"--headless", "--scene", "Nowhere", "--data-dir", data.string()}, out, err);
    EXPECT_EQ(status, 2) << err.str();
    // Shows that the run got as far as creating the store, so finding no open files below means it
    // was closed, not that it was never opened.
    EXPECT_TRUE(std::filesystem::exists(data / "settings.db"));
    EXPECT_EQ(openFilesUnder(data.path()), 0) << "the store was left open";
}

class EngineFrameTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Cleared after the engine is up, so each test's journal holds just what happens from here
        // on.
        journal().clear();
        engine_->setPresentation(&presentation);
    }
    void TearDown() override {
        // Must come before the base TearDown, which resets engine_ and would leave a null pointer
        // to call through. It also means the engine doesn't draw through the presentation while it
        // ends.
        engine_->setPresentation(nullptr);
        EngineFixture::TearDown();
    }
    JournalPresentation presentation;
};

TEST_F(EngineFrameTest, AFreshSceneIsDrawnOnlyAfterItsStart) {
    auto* loader = Object::create("Loader")->addComponent<Recorder>();
    // A label of its own keeps this recorder's entries apart from the "root." ones of the loaded
    // scene.
    loader->label = "loader";
    frames(1);
    journal().clear();
    SceneManager::loadScene("Alpha"); // during no frame: at once, before any start of it
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "root.start"), 0);
    frames(1);
    const auto start = std::find(journal().begin(), journal().end(), "root.start");
    const auto late = std::find(journal().begin(), journal().end(), "root.late");
    const auto draw = std::find(journal().begin(), journal().end(), "draw");
    // A missing entry is found at end(), which is not less than a real position. With the draw
    // known to be there, the two comparisons below therefore also prove that start and late were
    // recorded.
    ASSERT_NE(draw, journal().end());
    EXPECT_LT(start, draw);
    EXPECT_LT(late, draw) << "drawing comes after the after-frame entry points";
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "draw"), 1);
}

TEST_F(EngineFrameTest, ASceneLoadedDuringAFrameIsNotDrawnBeforeItsStart) {
    struct LoadsAlpha : Behaviour {
        // The request is made from inside a frame, unlike the test above, so it has to wait for
        // the frame's end. The flag keeps it to one load.
        void update() override {
            if (!asked) SceneManager::loadScene("Alpha");
            asked = true;
        }
        bool asked = false;
    };
    Object::create("Loader")->addComponent<LoadsAlpha>();
    frames(1); // the load happens at the end of this frame, after its drawing
    EXPECT_EQ(SceneManager::activeSceneName(), "Alpha");
    // If the first frame had drawn nothing, the left side would be end() and this would fail.
    EXPECT_LT(std::find(journal().begin(), journal().end(), "draw"),
              std::find(journal().begin(), journal().end(), "root.awake"))
        << "the frame that asked drew the old scene, then loaded";
    // Drops the old scene's draw, so the first one found after the next frame belongs to Alpha.
    journal().clear();
    frames(1);
    const auto start = std::find(journal().begin(), journal().end(), "root.start");
    const auto draw = std::find(journal().begin(), journal().end(), "draw");
    ASSERT_NE(start, journal().end());
    EXPECT_LT(start, draw);
}

TEST_F(EngineFixture, ApplicationPauseIsHeardOncePerChangeAtTheNextFrame) {
    auto* listener = Object::create("Listener")->addComponent<PauseListener>();
    Object* off = Object::create("Off");
    auto* asleep = off->addComponent<PauseListener>();
    // Switched off before the first frame and never switched on again, so its list must stay empty
    // through all the changes below.
    off->setActive(false);
    frames(1);
    engine_->setApplicationPaused(true);
    EXPECT_TRUE(listener->heard.empty()) << "heard at the next frame, not inside the window's events";
    frames(1);
    EXPECT_EQ(listener->heard, std::vector<bool>{true});
    engine_->setApplicationPaused(true);
    frames(1);
    EXPECT_EQ(listener->heard, std::vector<bool>{true}) << "no change, nothing heard";
    // What counts is the state when the frame begins against the state last heard. True was heard,
    // false and true again follow with no frame between them, so the next frame finds no
    // difference.
    engine_->setApplicationPaused(false);
    engine_->setApplicationPaused(true);
    frames(1);
    EXPECT_EQ(listener->heard, std::vector<bool>{true}) << "back and away within one frame";
    engine_->setApplicationPaused(false);
    frames(1);
    // The earlier flip left no trace: two changes were seen at frame starts, so two entries are
    // held.
    EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(asleep->heard.empty()) << "a switched-off object hears nothing";
}
