#include "EngineFixture.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "TestComponents.h"

#include "engine/app/Runner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace engine;

namespace {
class SceneTest : public EngineFixture {
protected:
    // The order of the build list fixes the indices that tests use: Alpha is 0 and Beta is 1. The
    // journal and KeptService::instance outlive a single test, so they are reset here; otherwise
    // leftover entries would upset tests that expect an exact count.
    void SetUp() override {
        EngineFixture::SetUp();
        SceneManager::setBuildList({"Alpha", "Beta"});
        journal().clear();
        KeptService::instance = nullptr;
    }
    int count(const std::string& entry) {
        return static_cast<int>(std::count(journal().begin(), journal().end(), entry));
    }
};
// Asks for Beta in mid-frame, then checks at once whether Alpha is still active. This tells a
// deferred switch from an immediate one.
struct Loader : Behaviour {
    void update() override {
        SceneManager::loadScene("Beta");
        stillHere = SceneManager::activeSceneName() == "Alpha";
    }
    // Static, so the test can read the result after the scene change without touching the
    // component.
    static inline bool stillHere = false;
};
} // namespace

TEST_F(SceneTest, LoadsObjectsFieldsAndReferences) {
    SceneManager::loadSceneNow("Alpha");
    EXPECT_EQ(SceneManager::activeSceneName(), "Alpha");
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 0);
    Object* root = Object::find("Root");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->tag, "Player");
    // The turn passes through a rotation and back to degrees, so a small tolerance is allowed.
    EXPECT_NEAR(root->transform().eulerAngles().y, 90.0f, 1e-3);
    Object* child = root->findChild("Child");
    EXPECT_NEAR(glm::distance(child->transform().position(), glm::vec3(2, 2, 3)), 0.0f,
                1e-4); // rotated offset

    auto* h = root->getComponent<Holder>();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->i, 7);
    EXPECT_FLOAT_EQ(h->x, 2.5f);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->text, "hi");
    EXPECT_EQ(h->mood, Mood::Sleepy);
    // The green channel is a byte scaled to 0..1, so 128 gives about 0.502 and not exactly 0.5.
    EXPECT_FLOAT_EQ(h->colour.g, 128.0f / 255.0f);
    EXPECT_EQ(h->names, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(h->tunings.size(), 1u);
    EXPECT_EQ(h->tunings[0].steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(h->other.get(), root->findChild("Child/Leaf"));
    EXPECT_EQ(h->recorder.get(), child->getComponent<Recorder>());
    ASSERT_TRUE(h->prefab);

    // Firing the event runs the operations wired up in the scene file: one sets the child's
    // Recorder count to 5, the other switches Leaf off. findChild still returns Leaf afterwards,
    // because it also sees inactive objects.
    h->onPress.invoke();
    EXPECT_EQ(child->getComponent<Recorder>()->count, 5);
    EXPECT_FALSE(root->findChild("Child/Leaf")->activeSelf());

    // Inactive objects are built but do not run.
    EXPECT_EQ(count("hidden.awake"), 0);
    // Object::find skips inactive objects, whereas findChild on the parent reaches them.
    EXPECT_EQ(Object::find("Hidden"), nullptr);
    EXPECT_TRUE(root->findChild("Hidden"));

    // The placed template resolves its own references against itself.
    Object* coin = Object::find("PlacedCoin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->getComponent<Holder>()->other.get(), coin->findChild("Shine"));
    EXPECT_FLOAT_EQ(coin->transform().position().x, 5.0f);
}

TEST_F(SceneTest, CreatedAndEnabledForEveryObjectBeforeAnyStart) {
    SceneManager::loadSceneNow("Alpha");
    frames(1);
    const auto firstStart = std::find(journal().begin(), journal().end(), "root.start");
    const auto lastEnable = std::find(journal().begin(), journal().end(), "child.enable");
    // Only root.start needs this check. Were it missing, firstStart would be end() and the
    // comparison below would pass wrongly; a missing child.enable puts lastEnable at end() and
    // fails the comparison by itself.
    ASSERT_NE(firstStart, journal().end());
    EXPECT_LT(lastEnable - journal().begin(), firstStart - journal().begin());
}

TEST_F(SceneTest, RefsTestAbsentAfterDestroyAndAfterASceneChange) {
    SceneManager::loadSceneNow("Alpha");
    Ref<Object> leaf = Object::find("Leaf");
    Ref<Recorder> rec = Object::find("Root")->getComponent<Recorder>();
    ASSERT_TRUE(leaf && rec);
    Object::destroy(leaf.get());
    EXPECT_TRUE(leaf); // removed at the end of the frame
    frames(1);
    EXPECT_FALSE(leaf);
    EXPECT_TRUE(rec);
    SceneManager::loadSceneNow("Beta");
    // Nothing here clears rec; it tests false because its component went away with Alpha.
    EXPECT_FALSE(rec);
    // An exact count of one also catches a teardown that runs twice.
    EXPECT_EQ(count("root.disable"), 1);
    EXPECT_EQ(count("root.destroy"), 1);
}

TEST_F(SceneTest, KeptObjectsSurviveLoadsAndTheFirstInstanceWins) {
    SceneManager::loadSceneNow("Alpha");
    ASSERT_TRUE(KeptService::instance);
    EXPECT_EQ(KeptService::instance->serial, 1);
    frames(1);
    // The root after the one that moved itself to the kept objects still runs.
    EXPECT_EQ(count("after.awake"), 1);
    EXPECT_EQ(count("after.start"), 1);
    std::vector<std::string> unloaded;
    // The address of unloaded is the key that remove() needs later. The callback writes to this
    // local by reference, so it must be removed before the test returns; keep ASSERT macros, which
    // return early, out of the lines between add and remove.
    SceneManager::sceneUnloaded().add(&unloaded, [&](const std::string& n) { unloaded.push_back(n); });
    SceneManager::loadSceneNow("Beta");
    // Destroyed objects go at the end of a frame, so Beta's duplicate is counted only after one
    // has run.
    frames(1);
    SceneManager::sceneUnloaded().remove(&unloaded);
    EXPECT_EQ(unloaded, std::vector<std::string>{"Alpha"});
    ASSERT_TRUE(KeptService::instance);
    EXPECT_EQ(KeptService::instance->serial, 1);
    int services = 0;
    for (Object* r : Object::roots())
        services += r->name == "Service";
    EXPECT_EQ(services, 1); // the copy in Beta destroyed itself
    EXPECT_TRUE(Object::find("BetaRoot"));
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndHoldsActivation) {
    SceneManager::loadSceneNow("Alpha");
    auto load = SceneManager::loadSceneAsync(1);
    // Must be set before any frame runs, or the load could activate Beta by itself.
    load->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(load->progress(), 0.0f);
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        frames(1);
        seen.push_back(load->progress());
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.front(), 0.0f);
    // While activation is held back, progress stops at 0.9; the last step to 1.0 comes with the
    // switch.
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "Alpha");
    load->allowSceneActivation = true;
    frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Beta");
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 1);
}

// An engine that ends while a scene is built and held back tears that scene down with the others,
// whether or not the game still holds the load: its behaviours never outlive the world.
TEST_F(SceneTest, AnEngineEndingDuringAHeldLoadTearsTheHeldSceneDown) {
    for (const bool gameHoldsTheLoad : {false, true}) {
        SCOPED_TRACE(gameHoldsTheLoad);
        startEngine();
        SceneManager::setBuildList({"Alpha", "Beta"});
        SceneManager::loadSceneNow("Alpha");
        auto load = SceneManager::loadSceneAsync("Beta");
        load->allowSceneActivation = false;
        frames(3);
        ASSERT_FLOAT_EQ(load->progress(), 0.9f);
        if (!gameHoldsTheLoad) load.reset();
        engine_.reset();
        EXPECT_FALSE(load && load->isDone());
        load.reset(); // after the engine: nothing of the scene is left to reach for it
    }
}

// A run that ends while the loading screen holds the next scene ends normally: paused, then Menu or
// Restart, in the runner levels and in the mission scene.
TEST_F(SceneTest, ARunEndingInTheLoadingScreenEndsNormally) {
    struct Road {
        const char* scene;
        const char* pause;
        const char* leave;
    };
    const Road roads[] = {
        {"Zerido Vororid Scene", "Canvas/HUD/Pause", "Canvas/PauseMenu/Box/Menu"},
        {"QV_PlayGame", "Canvas/Mission/PauseButton", "Canvas/Mission/PauseMenu/Box/Restart"},
        {"QV_PlayGame", "Canvas/Mission/PauseButton", "Canvas/Mission/PauseMenu/Box/Menu"},
    };
    const ScopedEnv assets("PARKOUR_ASSETS", PARKOUR_ASSETS_DIR);
    for (const Road& r : roads) {
        SCOPED_TRACE(std::string(r.scene) + " " + r.leave);
        const TempFolder data("held-load");
        const auto script = data.path() / "leave.json";
        std::ofstream(script) << nlohmann::json{{"steps",
                                                 {{{"at", 1.0}, {"press", r.pause}},
                                                  {{"at", 1.5}, {"press", r.leave}},
                                                  {{"at", 1.55}, {"stop", true}}}}}
                                     .dump();
        std::ostringstream out, err;
        const int status = Runner::run({"--headless", "--scene", r.scene, "--seconds", "12", "--script",
                                        script.string(), "--data-dir", data.string(), "--print-state"},
                                       out, err);
        EXPECT_EQ(status, 0) << err.str();
        EXPECT_NE(out.str().find("\"scene\":\"" + std::string(r.scene) + "\""), std::string::npos)
            << out.str();
    }
}

TEST_F(SceneTest, LoadDuringAFrameHappensAtItsEnd) {
    SceneManager::loadSceneNow("Alpha");
    Object::create("loader")->addComponent<Loader>();
    frames(1);
    EXPECT_TRUE(Loader::stillHere);
    EXPECT_EQ(SceneManager::activeSceneName(), "Beta");
    // An unknown name gives false and a log entry, not an exception.
    EXPECT_FALSE(SceneManager::loadScene("Nowhere"));
    EXPECT_TRUE(Log::contains("Nowhere"));
}

TEST_F(SceneTest, TemplatesInstantiateAsChildOrAtAPlace) {
    SceneManager::loadSceneNow("Alpha");
    auto* h = Object::find("Root")->getComponent<Holder>();
    Object* parent = Object::find("Child");
    Object* a = h->prefab->instantiate(parent);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->parent(), parent);
    EXPECT_EQ(a->getComponent<Holder>()->other.get(), a->findChild("Shine"));
    // glm::quat takes w first, so this is the identity rotation.
    Object* b = h->prefab->instantiate(glm::vec3(0, 5, 0), glm::quat(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(b->transform().position().y, 5.0f);
    // The two copies made here plus the one already in Alpha.
    EXPECT_EQ(Object::findObjectsWithTag("Coin").size(), 3u);
}

TEST_F(SceneTest, SceneFileErrorsNameTheFileObjectAndField) {
    // A scene text and a fragment that its error message must contain.
    struct Case {
        const char* json;
        const char* expect;
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "object \"A\": unknown component type \"Nope\""},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Holder", "i": "x"}]}]}]})",
         "object \"A/B\": component Holder: field \"i\": expected an integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "spead": 1}]}]})",
         "unknown field \"spead\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "other": "@A/Missing"}]}]})",
         "field \"other\": reference \"@A/Missing\" resolves to nothing"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "recorder": "@A"}]}]})",
         "without a component of the field's type"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "mood": "Happy"}]}]})",
         "unknown value \"Happy\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "tunings": [{"speed": 1, "x": 2}]}]}]})",
         "field \"tunings[0]\": unknown field \"x\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Holder", "onPress": [{"target": "@A:Recorder", "op": "Fly"}]}]}]})",
         "Recorder has no operation \"Fly\""},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "unknown object key \"colour\""},
        {R"({"objects": [{"name": "A", )", "damaged JSON"},
    };
    const TempFolder folder("bad-scene");
    const std::string file = (folder / "bad_scene.json").string();
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loader opens the file. Each round overwrites the previous case.
        std::ofstream(file) << c.json;
        try {
            SceneLoader::loadScene(file, "bad", -1);
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const SceneError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find(file), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
        }
    }
    // A failed load leaves the running scene alone.
    SceneManager::loadSceneNow("Alpha");
    // SceneManager::loadScene reports failure by returning false, so no try block is needed here.
    EXPECT_FALSE(SceneManager::loadScene(file));
    EXPECT_EQ(SceneManager::activeSceneName(), "Alpha");
}

namespace {
// Scene files and templates written into a fresh assets folder, which the scene manager then reads.
class PlacedTemplateTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        std::filesystem::create_directories(scenes() / "Templates");
        // A badge: one reference to its own child, one to an object of the scene that places it.
        write("Templates/Badge.json", R"({"object": {"name": "Badge", "children": [{"name": "Shine"}],
            "components": [{"type": "Holder", "other": "@Badge/Shine", "recorder": "@Owner:Recorder"}]}})");
        // A panel with a titled box, to change in place.
        write("Templates/Panel.json", R"({"object": {"name": "Panel",
            "components": [{"type": "Holder", "i": 1, "text": "base"}],
            "children": [{"name": "Box", "children": [
                {"name": "Title", "components": [{"type": "Holder", "i": 2, "x": 1.5}]}]}]}})");
        SceneManager::setAssetsDir(assets_.path());
    }
    std::filesystem::path scenes() const { return assets_.path() / "Scenes"; }
    void write(const std::string& file, const std::string& json) const {
        std::ofstream(scenes() / file) << json;
    }
    // Loads a scene written from `objects` (the JSON of its list); the error text, or empty.
    std::string load(const std::string& objects) const {
        write("Placing.json", R"({"objects": )" + objects + "}");
        try {
            SceneManager::loadSceneNow("Placing");
            return "";
        } catch (const SceneError& e) {
            return e.what();
        }
    }
    static Holder* holder(const std::string& path) {
        Object* o = Object::findPath(path);
        return o ? o->getComponent<Holder>() : nullptr;
    }
    const TempFolder assets_{"placed-templates"};
};
} // namespace

// A reference in a template that names nothing inside it resolves in the scene placing the template;
// one that names its own object resolves inside, however the copy is named. Without a scene around
// it (made at run time, or placed where the object is missing) it is an error naming both files.
TEST_F(PlacedTemplateTest, ReferencesOutsideATemplateResolveInThePlacingScene) {
    ASSERT_EQ(load(R"([{"template": "Templates/Badge.json", "name": "Renamed"},
                       {"name": "Owner", "components": [{"type": "Recorder"}]}])"),
              "");
    Holder* badge = holder("Renamed");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->other.get(), Object::findPath("Renamed/Shine"));
    EXPECT_EQ(badge->recorder.get(), Object::findPath("Owner")->getComponent<Recorder>());

    Log::clear();
    EXPECT_EQ(Template::load("Templates/Badge.json")->instantiate(), nullptr);
    EXPECT_TRUE(Log::contains("\"@Owner:Recorder\" resolves to nothing"));

    const std::string error = load(R"([{"template": "Templates/Badge.json"}])");
    EXPECT_NE(error.find("Placing.json: object \"Badge\""), std::string::npos) << error;
    EXPECT_NE(error.find("Templates/Badge.json: object \"Badge\": component Holder"), std::string::npos)
        << error;
    EXPECT_NE(error.find("\"@Owner:Recorder\" resolves to nothing"), std::string::npos) << error;
}

// Overrides change one placed copy: fields of a component by type (the others kept), the active flag
// and placement of an object inside, children added; the template and its other copies stay as they are.
TEST_F(PlacedTemplateTest, OverridesChangeOnlyTheCopyTheyArePlacedWith) {
    ASSERT_EQ(load(R"([{"name": "Owner", "components": [{"type": "Recorder"}]},
        {"template": "Templates/Panel.json", "overrides": [
            {"components": [{"type": "Holder", "text": "placed"}]},
            {"path": "Box/Title", "active": false, "position": [1, 2, 3],
             "components": [{"type": "Holder", "i": 5, "recorder": "@Owner:Recorder"}]},
            {"path": "Box", "children": [{"name": "Extra"}]}]},
        {"template": "Templates/Panel.json", "name": "Plain"}])"),
              "");
    EXPECT_EQ(holder("Panel")->text, "placed");
    EXPECT_EQ(holder("Panel")->i, 1);
    Object* title = Object::findPath("Panel/Box/Title");
    ASSERT_TRUE(title);
    EXPECT_FALSE(title->activeSelf());
    EXPECT_EQ(title->transform().localPosition(), glm::vec3(1, 2, 3));
    Holder* titleHolder = title->getComponent<Holder>();
    EXPECT_EQ(titleHolder->i, 5);
    EXPECT_FLOAT_EQ(titleHolder->x, 1.5f);
    EXPECT_EQ(titleHolder->recorder.get(), Object::findPath("Owner")->getComponent<Recorder>());
    Object* box = Object::findPath("Panel/Box");
    ASSERT_EQ(box->childCount(), 2u);
    EXPECT_EQ(box->child(1)->name, "Extra");

    EXPECT_EQ(holder("Plain")->text, "base");
    EXPECT_EQ(holder("Plain/Box/Title")->i, 2);
    EXPECT_TRUE(Object::findPath("Plain/Box/Title")->activeSelf());
    EXPECT_EQ(Object::findPath("Plain/Box")->childCount(), 1u);
}

TEST_F(PlacedTemplateTest, BadOverridesAreErrorsNamingTheSceneAndTheOverride) {
    struct Case {
        const char* overrides;
        const char* expect;
    };
    const Case cases[] = {
        {R"([{"path": "Box/Nope", "active": false}])",
         "the override of \"Box/Nope\": template \"Templates/Panel.json\" has no object \"Nope\" there"},
        {R"([{"path": "Box", "components": [{"type": "Holder"}]}])",
         "the override of \"Box\": the object has no component Holder to change"},
        {R"([{"path": "Box/Title", "colour": 1}])", "the override of \"Box/Title\": unknown key \"colour\""},
        {R"([{"path": "Box/Title", "components": [{"type": "Holder", "i": "x"}]}])",
         "component Holder: field \"i\": expected an integer"},
        {R"({"path": "Box"})", "\"overrides\" must be a list"},
    };
    for (const Case& c : cases) {
        const std::string error =
            load(R"([{"template": "Templates/Panel.json", "overrides": )" + std::string(c.overrides) + "}]");
        EXPECT_NE(error.find("Placing.json: object \"Panel\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
    const std::string error = load(R"([{"name": "A", "overrides": []}])");
    EXPECT_NE(error.find("\"overrides\" change a placed template"), std::string::npos) << error;
}

// JSON nested absurdly deep is an error naming the file, in a scene and in a template a scene places,
// never a stack overflow; files nested as deep as real ones load.
TEST_F(SceneTest, FilesNestedTooDeepAreSceneErrors) {
    // Objects nested `levels` deep under one root, each named "A".
    auto chain = [](int levels) {
        // chain(1) gives {"name": "A", "children": [{"name": "A"}]}, so the text holds levels + 1
        // objects. Each level adds two JSON nestings, an array and an object.
        std::string text = R"({"name": "A")";
        for (int i = 0; i < levels; ++i)
            text += R"(, "children": [{"name": "A")";
        for (int i = 0; i < levels; ++i)
            text += "}]";
        return text + "}";
    };
    const TempFolder assets("deep-assets");
    const auto scenes = assets.path() / "Scenes";
    std::filesystem::create_directories(scenes / "Templates");
    std::ofstream(scenes / "Templates/Deep.json") << R"({"object": )" + chain(20000) + "}";
    std::ofstream(scenes / "Deep.json") << R"({"objects": [)" + chain(20000) + "]}";
    std::ofstream(scenes / "PlacesDeep.json") << R"({"objects": [{"template": "Templates/Deep.json"}]})";
    // 101 objects, or 203 nested brackets with the outer object and array, which stays below the
    // limit of 256.
    std::ofstream(scenes / "DeepEnough.json") << R"({"objects": [)" + chain(100) + "]}";
    // Scene names are looked up under the temporary folder from here on, so this must come before
    // the loads.
    SceneManager::setAssetsDir(assets.path());

    for (const char* name : {"Deep", "PlacesDeep"}) {
        // Cleared each round so that the log check below can't match a message from the previous
        // scene.
        Log::clear();
        try {
            SceneManager::loadSceneNow(name);
            ADD_FAILURE() << "no error for " << name;
        } catch (const SceneError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find((scenes / (std::string(name) + ".json")).string()), std::string::npos) << msg;
            // The depth error can surface in two ways: in the exception itself, or in the log
            // while the exception names the template that failed.
            const bool deepNamed = msg.find("nested deeper than 256 levels") != std::string::npos;
            const bool templateNamed = msg.find("Templates/Deep.json") != std::string::npos &&
                                       Log::contains("nested deeper than 256 levels");
            EXPECT_TRUE(deepNamed || templateNamed) << msg;
        }
    }
    SceneManager::loadSceneNow("DeepEnough");
    // Builds a path of 101 names, one for each object in DeepEnough.
    std::string path = "A";
    for (int i = 0; i < 100; ++i)
        path += "/A";
    EXPECT_TRUE(Object::findPath(path)) << "the innermost object of a file 100 objects deep";
}

// The bounds a scene may not pass, counted across the templates it places: each over-bound scene is a
// load error naming its file and what is over, never a stack overflow or a runaway build; a chain of
// templates within the bounds loads.
TEST_F(SceneTest, ScenesOverTheirLimitsAreLoadErrors) {
    const TempFolder assets("limit-assets");
    const auto scenes = assets.path() / "Scenes";
    std::filesystem::create_directories(scenes / "Templates");
    // Templates/Link0.json places Link1, ... up to the last, which places nothing.
    for (int i = 0; i < 5000; ++i)
        std::ofstream(scenes / ("Templates/Link" + std::to_string(i) + ".json"))
            << R"({"object": {"name": "L", "children": [)" +
                   (i + 1 < 5000 ? R"({"template": "Templates/Link)" + std::to_string(i + 1) + R"(.json"})"
                                 : std::string()) +
                   "]}}";
    std::ofstream(scenes / "Templates/LinkEnd.json") << R"({"object": {"name": "L"}})";
    std::ofstream(scenes / "Templates/ShortChain.json")
        << R"({"object": {"name": "L", "children": [{"template": "Templates/Link4960.json"}]}})";
    auto many = [](int n, const std::string& components) {
        std::string objects;
        for (int i = 0; i < n; ++i)
            objects += (i ? ", " : "") + std::string(R"({"name": "O", "components": [)") + components + "]}";
        return objects;
    };
    const std::string body = R"({"type": "Rigidbody"}, {"type": "SphereCollider"})";
    std::ofstream(scenes / "Templates/Bodies.json")
        << R"({"object": {"name": "B", "children": [)" + many(300, body) + "]}}";
    struct Case {
        const char* scene;
        std::string objects;
        const char* expect;
    };
    const Case cases[] = {
        {"Chain", R"({"template": "Templates/Link0.json"})", "objects nested deeper than 128 levels"},
        {"Crowd", many(50001, ""), "more than 50000 objects"},
        {"Pile", many(513, body), "more than 512 rigid bodies"},
        {"TwoPiles", R"({"template": "Templates/Bodies.json"}, {"template": "Templates/Bodies.json"})",
         "more than 512 rigid bodies"},
        {"Walls", many(20001, R"({"type": "BoxCollider"})"), "more than 20000 colliders"},
    };
    for (const Case& c : cases)
        std::ofstream(scenes / (std::string(c.scene) + ".json")) << R"({"objects": [)" + c.objects + "]}";
    std::ofstream(scenes / "ShortChain.json")
        << R"({"objects": [{"template": "Templates/ShortChain.json"}]})";
    SceneManager::setAssetsDir(assets.path());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        try {
            SceneManager::loadSceneNow(c.scene);
            ADD_FAILURE() << "no error";
        } catch (const SceneError& e) {
            const std::string msg = e.what();
            EXPECT_EQ(msg.rfind((scenes / (std::string(c.scene) + ".json")).string(), 0), 0u) << msg;
            EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
        }
    }
    SceneManager::loadSceneNow("ShortChain"); // 41 levels
    std::string path = "L";
    for (int i = 0; i < 40; ++i)
        path += "/L";
    EXPECT_TRUE(Object::findPath(path)) << "the innermost object of the chain";
}

TEST_F(SceneTest, AFailedLoadDuringARunEndsItWithStatusTwo) {
    // In-process run of the real program loop over the test scenes.
    struct Case {
        const char* start;
        const char* expect;
    };
    // Tiny is the control: it has no expected error and must exit with 0, which shows that status
    // 2 comes from the failed load and not from the way the run is set up.
    for (Case c : {Case{"HopToBroken", "unknown component type \"Nope\""},
                   Case{"HopToNowhere", "\"Nowhere\" couldn't be loaded"}, Case{"Tiny", nullptr}}) {
        // Fresh streams for each run, so an earlier run's error text can't satisfy a later case.
        std::ostringstream out, err;
        // Must be in place before Runner::run starts; the old value comes back at the end of each
        // round.
        const ScopedEnv assets("PARKOUR_ASSETS", PARKOUR_TEST_FIXTURES);
        const TempFolder data("failed-load");
        const int status = Runner::run(
            {"--headless", "--scene", c.start, "--frames", "5", "--data-dir", data.string()}, out, err);
        if (!c.expect) {
            EXPECT_EQ(status, 0) << err.str();
            // Skips the search below, which must not be given a null string.
            continue;
        }
        EXPECT_EQ(status, 2) << c.start;
        EXPECT_NE(err.str().find(c.expect), std::string::npos) << err.str();
    }
}
