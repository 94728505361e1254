#include "EngineFixture.h"
#include "TestComponents.h"

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {
class LifecycleEdgeCaseTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The journal is shared, so entries left by an earlier test would give indexOf false hits.
        journal().clear();
    }
    // Gives the place of the first matching entry, or -1 if there is none, so two results can be
    // compared to tell which call came first.
    long indexOf(const std::string& entry) {
        auto it = std::find(journal().begin(), journal().end(), entry);
        return it == journal().end() ? -1 : static_cast<long>(it - journal().begin());
    }
};

// Runs the given code from its frame entry point.
struct OnUpdate : Behaviour {
    // May be empty: the component is added first and the code assigned afterwards, so update skips
    // it until then.
    std::function<void()> fn;
    void update() override {
        if (fn) fn();
    }
};
} // namespace

TEST_F(LifecycleEdgeCaseTest, ObjectMadeAndDestroyedInOneFrameNeverStarts) {
    auto* spawner = Object::create("Spawner")->addComponent<OnUpdate>();
    int made = 0;
    spawner->fn = [&] {
        // Only the first update makes the object; the counter stops the later frames from making
        // more.
        if (made++ > 0) return;
        Object* o = Object::create("Short");
        o->addComponent<Recorder>()->label = "short";
        Object::destroy(o);
    };
    frames(3);
    // Destruction is still recorded for an object that never started, so cleanup cannot assume
    // that start has run.
    EXPECT_EQ(indexOf("short.start"), -1);
    EXPECT_NE(indexOf("short.destroy"), -1);
}

TEST_F(LifecycleEdgeCaseTest, StartRunsBeforeTheAfterFrameOfABehaviourSwitchedOnMidFrame) {
    Object* late = Object::create("Late");
    late->setActive(false);
    late->addComponent<Recorder>()->label = "late";
    auto* switcher = Object::create("Switcher")->addComponent<OnUpdate>();
    // Runs every frame, but only the first call changes the state.
    switcher->fn = [&] { late->setActive(true); };
    frames(2);
    ASSERT_NE(indexOf("late.start"), -1);
    // -1 is accepted, since the after-frame call may not have come yet; once it is there, start
    // must stand earlier in the journal.
    const long firstLate = indexOf("late.late");
    EXPECT_TRUE(firstLate == -1 || indexOf("late.start") < firstLate) << "after-frame ran before start";
}

// Each is an error naming the file and the object (by its place when it has no name), never a crash
// or a silently wrapped value.
TEST_F(LifecycleEdgeCaseTest, DamagedObjectDescriptionsAreSceneErrors) {
    struct Case {
        const char* text;
        // A piece of text the message must contain besides the file name.
        const char* names;
    };
    // The large numbers are picked to wrap quietly if cut to 32 bits: 4294967297 would become 1
    // and pass as a valid flag or argument, and 4294967296 would become 0. 18446744073709551615 is
    // the largest unsigned 64-bit value and would turn into -1 as a signed one, while 1e300 does
    // not fit a float.
    const Case cases[] = {
        {R"({"objects": [{"name": 5}]})", "objects[0]"},
        {R"({"objects": [{"name": "A", "children": [7]}]})", "A/children[0]"},
        {R"({"objects": [{"name": "A", "components": [3]}]})", "\"A\""},
        {R"({"objects": [{"name": "A", "template": 4}]})", "\"A\""},
        {R"({"objects": [{"template": null}]})", "objects[0]\": \"template\" must name a template file"},
        {R"({"objects": [{"name": "A", "children": [{"template": null, "name": "B"}]}]})", "A/B"},
        {R"({"objects": [{"name": null}]})", "objects[0]"},
        {R"({"objects": [{"name": "A", "layer": null}]})", "\"A\": field \"layer\""},
        {R"({"objects": [{"name": "A", "position": null}]})", "field \"position\""},
        {R"({"objects": [{"name": "A", "children": null}]})", "\"A\""},
        {R"({"objects": [{"name": "A", "components": [{"type": null}]}]})", "\"A\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "enabled": null}]}]})", "\"A\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "onPress": [{"target": 5, "op": "Tick"}]}]}]})",
         "\"A\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "onPress": [{"target": "@A:Holder", "op": "Tick", "arg": 1e300}]}]}]})",
         "number out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "onPress": [{"target": "@A:Holder", "op": "Tick", "arg": 4294967297}]}]}]})",
         "integer out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "i": 1e20}]}]})", "field \"i\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "i": 18446744073709551615}]}]})",
         "integer out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "flag": 4294967297}]}]})",
         "field \"flag\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "mood": 4294967296}]}]})",
         "field \"mood\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "x": 1e300}]}]})", "field \"x\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "x": null}]}]})", "field \"x\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "tunings": [null]}]}]})",
         "tunings[0]"},
    };
    for (const Case& c : cases) {
        try {
            SceneLoader::buildScene(nlohmann::json::parse(c.text), "bad.json", "Bad", -1);
            // Reached only when the scene was built without complaint, which is a failure for each
            // of these texts.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
        } catch (const std::exception& e) {
            // An exception straight from the JSON library lands here: it would name neither the
            // file nor the object.
            ADD_FAILURE() << c.text << " threw a non-scene error: " << e.what();
        }
    }
}

TEST_F(LifecycleEdgeCaseTest, TemplateThatPlacesItselfIsAnErrorNotAStackOverflow) {
    const TempFolder assets("review-assets");
    const auto dir = assets.path();
    std::filesystem::create_directories(dir / "Scenes/Templates");
    // The file is valid by itself, so load succeeds; the loop only bites when instantiate places
    // the child, which is the same template again.
    std::ofstream(dir / "Scenes/Templates/Loop.json")
        << R"({"object": {"name": "Loop", "children": [{"template": "Templates/Loop.json"}]}})";
    SceneManager::setAssetsDir(dir);
    auto tpl = Template::load("Templates/Loop.json");
    ASSERT_TRUE(tpl);
    EXPECT_EQ(tpl->instantiate(), nullptr);
    EXPECT_TRUE(Log::contains("Templates/Loop.json"));
}

TEST_F(LifecycleEdgeCaseTest, EventHandlerMaySubscribeWhileTheEventRuns) {
    Event<> e;
    struct State {
        // Each element serves only as a distinct address to subscribe under.
        int tokens[64];
        int calls = 0;
    } state;
    // A small handler (two pointers) lives inside the event's list, not on its own.
    e.add(&state, [&e, s = &state] {
        // Adding 64 handlers makes the list grow and may move its storage while this handler,
        // stored inside it, is still running. The count after the loop goes through the captured
        // s, so it relies on the captures surviving that move.
        for (int& t : s->tokens)
            e.add(&t, [] {});
        ++s->calls;
    });
    e.raise();
    EXPECT_EQ(state.calls, 1);
    // The first handler plus the 64 added ones; the new ones do nothing, so whether they already
    // run in this raise is left open.
    EXPECT_EQ(e.count(), 65u);
}
