#include "EngineFixture.h"
#include "TempFolder.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/geometry/Model.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

using namespace engine;

namespace {

// Every contact entry point appends "<object>: <entry> <other>".
std::vector<std::string>& contacts() {
    static std::vector<std::string> log;
    return log;
}

class ContactLog : public Behaviour {
public:
    void onTriggerEnter(Collider& c) override { note("enter", c.object()); }
    void onTriggerStay(Collider& c) override { note("stay", c.object()); }
    void onTriggerExit(Collider& c) override { note("exit", c.object()); }
    void onCollisionEnter(const Collision& c) override { note("hit", *c.gameObject()); }
    void onCollisionExit(const Collision& c) override { note("left", *c.gameObject()); }

private:
    void note(const char* what, const Object& other) {
        contacts().push_back(object().name + ": " + what + " " + other.name);
    }
};

// Moves its object along +Z by its transform every physics step, as the runners move.
class TransformMover : public Behaviour {
public:
    float speed = 14.0f;
    void fixedUpdate() override { transform().translate({0.0f, 0.0f, speed * Time::deltaTime()}, true); }
};

Object* box(const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger = false, int layer = 0) {
    Object* o = Object::create(name);
    o->setLayer(layer);
    o->transform().setLocalPosition(at);
    auto* c = o->addComponent<BoxCollider>();
    c->setSize(size);
    c->setIsTrigger(trigger);
    return o;
}

// A runner-like body: an upright capsule that cannot turn, without gravity unless asked.
Object* runner(const std::string& name, glm::vec3 at, bool gravity = false) {
    Object* o = Object::create(name);
    o->transform().setLocalPosition(at);
    auto* rb = o->addComponent<Rigidbody>();
    rb->setUseGravity(gravity);
    rb->setConstraints(RigidbodyConstraints::FreezeRotation);
    rb->setSleepThreshold(0.0f);
    auto* c = o->addComponent<CapsuleCollider>();
    c->setRadius(0.4f);
    c->setHeight(1.8f);
    return o;
}

int count(const std::string& line) {
    return static_cast<int>(std::count(contacts().begin(), contacts().end(), line));
}

} // namespace

using PhysicsTest = EngineFixture;

// What a ray meets: layers outside the mask and triggers (unless asked) are passed through; a ray
// that starts inside a collider does not hit it; the default mask skips "Ignore Raycast".
TEST_F(PhysicsTest, RaysSeeTheMaskedLayersAndTriggersOnlyWhenAsked) {
    const int ground = LayerMask::nameToLayer("Ground");
    ASSERT_EQ(ground, 8);                                // named by the fixtures' Layers.json
    box("Hidden", {0, 0, 1.5f}, {2, 2, 0.2f}, false, 2); // "Ignore Raycast"
    box("Gate", {0, 0, 3}, {2, 2, 0.5f}, true);
    box("Wall", {0, 0, 6}, {2, 2, 1}, false, ground);
    frames(1);
    struct Case {
        const char* what;
        uint32_t mask;
        QueryTriggerInteraction triggers;
        bool hitTriggersGlobally;
        float maxDistance;
        const char* hit; // nullptr: no hit
        float distance;
    };
    const uint32_t groundOnly = LayerMask::getMask({"Ground"});
    const uint32_t defaultOnly = LayerMask::getMask({"Default"});
    const Case cases[] = {
        {"default mask", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, false, 100,
         "Wall", 5.5f},
        {"triggers asked", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Collide, false, 100,
         "Gate", 2.75f},
        {"triggers by default", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, true, 100,
         "Gate", 2.75f},
        {"triggers refused", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, 100,
         "Wall", 5.5f},
        {"every layer", LayerMask::kEverything, QueryTriggerInteraction::UseGlobal, false, 100, "Hidden",
         1.4f},
        {"the wall's layer only", groundOnly, QueryTriggerInteraction::Collide, false, 100, "Wall", 5.5f},
        {"another layer only", defaultOnly, QueryTriggerInteraction::UseGlobal, false, 100, nullptr, 0},
        {"too short", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, false, 5.0f,
         nullptr, 0},
    };
    for (const Case& c : cases) {
        Physics::setQueriesHitTriggers(c.hitTriggersGlobally);
        RaycastHit hit;
        const bool any = Physics::raycast({0, 0, 0}, {0, 0, 2}, hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(any, c.hit != nullptr) << c.what;
        if (!any) continue;
        EXPECT_EQ(hit.collider->object().name, c.hit) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
        EXPECT_NEAR(hit.point.z, c.distance, 1e-4f) << c.what;
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f) << c.what;
    }
    Physics::setQueriesHitTriggers(false);
    // From inside the wall, the wall is not met; everything along the ray comes nearest first.
    EXPECT_FALSE(Physics::raycast({0, 0, 6}, {0, 0, 1}, 10.0f));
    const auto all = Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 100, LayerMask::kEverything,
                                         QueryTriggerInteraction::Collide);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->object().name, "Hidden");
    EXPECT_EQ(all[1].collider->object().name, "Gate");
    EXPECT_EQ(all[2].collider->object().name, "Wall");
    // Spheres and bounds.
    EXPECT_TRUE(Physics::checkSphere({0, 0, 5.2f}, 0.3f, groundOnly));
    EXPECT_FALSE(Physics::checkSphere({0, 0, 5.2f}, 0.3f, defaultOnly));
    EXPECT_FALSE(Physics::checkSphere({0, 0, 3}, 0.3f)); // only the gate, a trigger
    // A capsule lying along the wall's depth just over its top, and a little lower; one across its face.
    EXPECT_FALSE(Physics::checkCapsule({0, 1.3f, 4}, {0, 1.3f, 8}, 0.2f));
    EXPECT_TRUE(Physics::checkCapsule({0, 1.1f, 4}, {0, 1.1f, 8}, 0.2f));
    EXPECT_FALSE(Physics::checkCapsule({-3, 0, 5.2f}, {3, 0, 5.2f}, 0.2f));
    EXPECT_TRUE(Physics::checkCapsule({-3, 0, 5.2f}, {3, 0, 5.2f}, 0.35f, groundOnly));
    EXPECT_FALSE(Physics::checkCapsule({-3, 0, 5.2f}, {3, 0, 5.2f}, 0.35f, defaultOnly));
    const auto near =
        Physics::overlapSphere({0, 0, 4.5f}, 1.8f, LayerMask::kEverything, QueryTriggerInteraction::Collide);
    ASSERT_EQ(near.size(), 2u);
    EXPECT_EQ(near[0]->object().name, "Gate"); // in the order they were made
    EXPECT_EQ(near[1]->object().name, "Wall");
    const Bounds b = near[1]->bounds();
    EXPECT_NEAR(b.size().z, 1.0f, 1e-4f);
    EXPECT_NEAR(b.center.z, 6.0f, 1e-4f);
}

// A body moved by its transform at running speed through a thin trigger: both sides hear enter, then
// stay, then exit, each pass once; two triggers met in one step report in the order they were made.
TEST_F(PhysicsTest, TriggersSeeBodiesMovedByTransformAtFullSpeed) {
    for (const float speed : {14.0f, 30.0f}) {
        contacts().clear();
        Object* late = box("Late", {0, 0, 10}, {4, 4, 0.5f}, true);
        Object* gate = box("Gate", {0, 0, 10}, {4, 4, 0.5f}, true);
        gate->addComponent<ContactLog>();
        late->addComponent<ContactLog>();
        Object* r = runner("Runner", {0, 0, 0});
        r->addComponent<ContactLog>();
        r->addComponent<TransformMover>()->speed = speed;
        runFor(25.0 / speed);
        EXPECT_EQ(count("Gate: enter Runner"), 1) << speed;
        EXPECT_EQ(count("Runner: enter Gate"), 1) << speed;
        EXPECT_EQ(count("Gate: exit Runner"), 1) << speed;
        EXPECT_EQ(count("Runner: exit Late"), 1) << speed;
        EXPECT_GE(count("Gate: stay Runner"), 1) << speed;
        const auto at = [](const std::string& line) {
            return std::find(contacts().begin(), contacts().end(), line) - contacts().begin();
        };
        EXPECT_LT(at("Gate: enter Runner"), at("Gate: stay Runner"));
        EXPECT_LT(at("Gate: stay Runner"), at("Gate: exit Runner"));
        // Late was made first: its pair comes first, each pair to the trigger's side and then the body's.
        EXPECT_EQ(contacts()[0], "Late: enter Runner");
        EXPECT_EQ(contacts()[1], "Runner: enter Late");
        EXPECT_EQ(contacts()[2], "Gate: enter Runner");
        Object::destroy(late);
        Object::destroy(gate);
        Object::destroy(r);
        frames(1);
    }
}

// Handlers that switch objects off or destroy them while contacts are delivered: what they switched off
// hears nothing more and leaves without an exit; destroyed objects go at the end of the frame.
TEST_F(PhysicsTest, HandlersMaySwitchOffOrDestroyObjectsDuringDelivery) {
    class Trap : public Behaviour {
    public:
        Ref<Object> victim, doomed;
        void onTriggerEnter(Collider& other) override {
            contacts().push_back(object().name + ": enter " + other.object().name);
            if (victim) victim->setActive(false);
            if (doomed) Object::destroy(doomed.get());
        }
    };
    contacts().clear();
    Object* first = box("First", {0, 0, 0}, {2, 2, 2}, true);
    Object* second = box("Second", {0, 0, 0}, {2, 2, 2}, true);
    second->addComponent<ContactLog>();
    const Ref<Object> secondRef(second);
    Object* r = runner("Runner", {0, 0, -3});
    r->addComponent<ContactLog>();
    auto* trap = first->addComponent<Trap>();
    trap->victim = r;
    trap->doomed = second;
    r->transform().setLocalPosition({0, 0, 0});
    frames(2);
    EXPECT_EQ(contacts(), (std::vector<std::string>{"First: enter Runner"}));
    EXPECT_FALSE(secondRef);
    // Switched on again inside the trigger it enters again; there was no exit meanwhile.
    trap->victim.reset();
    contacts().clear();
    r->setActive(true);
    frames(2);
    ASSERT_GE(contacts().size(), 2u);
    EXPECT_EQ(contacts()[0], "First: enter Runner");
    EXPECT_EQ(contacts()[1], "Runner: enter First");
    EXPECT_EQ(std::count_if(contacts().begin(), contacts().end(),
                            [](const std::string& s) { return s.find("exit") != std::string::npos; }),
              0);
}

// Frozen axes stay where they are under impulses, forces and velocities; code may still move them.
TEST_F(PhysicsTest, FrozenAxesHoldUnderImpulses) {
    Object* o = Object::create("Crate");
    o->transform().setLocalPosition({1, 2, 3});
    o->addComponent<BoxCollider>();
    auto* rb = o->addComponent<Rigidbody>();
    rb->setConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    frames(1);
    rb->addForce({5, 5, 5}, ForceMode::Impulse);
    rb->addTorque({3, 2, 1}, ForceMode::Impulse);
    rb->setVelocity(rb->velocity() + glm::vec3(4, 0, 0));
    frames(30);
    EXPECT_EQ(o->transform().position().x, 1.0f);
    EXPECT_EQ(o->transform().rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_GT(o->transform().position().z, 3.5f);
    EXPECT_EQ(rb->velocity().x, 0.0f);
    rb->setConstraints(RigidbodyConstraints::FreezeAll);
    const glm::vec3 held = o->transform().position();
    rb->addForce({0, 50, 0}, ForceMode::VelocityChange);
    frames(30);
    EXPECT_EQ(o->transform().position(), held);
    o->transform().setLocalPosition({7.0f, held.y, held.z}); // code moves it all the same
    frames(2);
    EXPECT_EQ(rb->position().x, 7.0f);
}

// A kinematic body driven by code pushes a dynamic one out of its way and is not pushed back.
TEST_F(PhysicsTest, KinematicBodyPushesDynamicBody) {
    class Pusher : public Behaviour {
    public:
        void fixedUpdate() override {
            auto* rb = getComponent<Rigidbody>();
            rb->movePosition(rb->position() + glm::vec3(0, 0, 3.0f * Time::deltaTime()));
        }
    };
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Object* crate = Object::create("Crate");
    crate->transform().setLocalPosition({0, 0.5f, 2});
    crate->addComponent<BoxCollider>();
    crate->addComponent<Rigidbody>();
    Object* ram = Object::create("Ram");
    ram->transform().setLocalPosition({0, 0.5f, 0});
    ram->addComponent<BoxCollider>();
    ram->addComponent<Rigidbody>()->setIsKinematic(true);
    ram->addComponent<Pusher>();
    runFor(1.0);
    EXPECT_NEAR(ram->transform().position().z, 3.0f, 1e-4f);
    EXPECT_EQ(ram->transform().position().x, 0.0f);
    // The crate was pushed ahead of the ram's front face.
    EXPECT_GT(crate->transform().position().z, 3.9f);
}

// Bodies and colliders come and go with their objects, and follow their transforms.
TEST_F(PhysicsTest, CollidersFollowTheirObjects) {
    Object* wall = box("Wall", {0, 0, 5}, {2, 2, 1});
    auto hits = [] { return Physics::raycast({0, 0, 0}, {0, 0, 1}, 20.0f); };
    EXPECT_TRUE(hits());
    wall->setActive(false);
    EXPECT_FALSE(hits());
    wall->setActive(true);
    EXPECT_TRUE(hits());
    wall->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(hits());
    wall->getComponent<BoxCollider>()->setEnabled(true);
    // Moved by code: seen from the next step on, or at once after syncTransforms.
    wall->transform().translate({5.0f, 0.0f, 0.0f});
    EXPECT_TRUE(hits());
    Physics::syncTransforms();
    EXPECT_FALSE(hits());
    wall->transform().translate({-5.0f, 0.0f, 0.0f});
    frames(2); // at least one physics step
    EXPECT_TRUE(hits());
    Object::destroy(wall);
    frames(1);
    EXPECT_FALSE(hits());
    // A static collider stays put; a body added to its object takes it and falls, writing its pose to
    // the transform.
    Object* ball = Object::create("Ball");
    ball->transform().setLocalPosition({0, 5, 5});
    ball->addComponent<SphereCollider>();
    runFor(0.5);
    EXPECT_EQ(ball->transform().position().y, 5.0f);
    EXPECT_EQ(ball->getComponent<SphereCollider>()->attachedRigidbody(), nullptr);
    auto* rb = ball->addComponent<Rigidbody>();
    EXPECT_EQ(ball->getComponent<SphereCollider>()->attachedRigidbody(), rb);
    runFor(0.5);
    EXPECT_NEAR(ball->transform().position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
}

// Static colliders follow what moves above them: a wall two levels under its course's root is met where
// the root took it from the next step on (at once after syncTransforms), and by rays masked for the
// layer it was given; triggers that their parent slides over a resting body report it at the next step,
// in the order they were made. Nothing else is taken in again.
TEST_F(PhysicsTest, MovedAncestorsCarryTheirStaticColliders) {
    Object* course = Object::create("Course");
    Object* section = Object::create("Section", course);
    Object* wall = box("Wall", {0, 0, 5}, {2, 2, 1});
    wall->setParent(section);
    for (int i = 0; i < 50; ++i) // the rest of the course, which never moves
        box("Kerb", {30.0f + i, 0, 0}, {0.5f, 0.5f, 0.5f})->setParent(section);
    auto hits = [](uint32_t mask) { return Physics::raycast({0, 0, 0}, {0, 0, 1}, 20.0f, mask); };
    const auto takenIn = [] { return PhysicsWorld::get().stats().collidersTakenIn; };
    frames(2);
    EXPECT_TRUE(hits(LayerMask::kEverything));
    const uint64_t before = takenIn();
    frames(10);
    EXPECT_EQ(takenIn(), before) << "nothing moved";
    course->transform().translate({5, 0, 0});
    EXPECT_TRUE(hits(LayerMask::kEverything)) << "taken in at the next step";
    Physics::syncTransforms();
    EXPECT_FALSE(hits(LayerMask::kEverything));
    EXPECT_EQ(takenIn(), before + 51) << "the wall and the kerbs";
    course->transform().translate({-5, 0, 0});
    frames(2);
    EXPECT_TRUE(hits(LayerMask::kEverything));
    const uint64_t moved = takenIn();
    wall->setLayer(8);
    frames(2);
    EXPECT_EQ(takenIn(), moved + 1);
    EXPECT_FALSE(hits(1u << 0));
    EXPECT_TRUE(hits(1u << 8));

    contacts().clear();
    Object* ball = runner("Ball", {0, 0, -20});
    ball->addComponent<ContactLog>();
    Object* gates = Object::create("Gates");
    gates->transform().setPosition({0, 0, -40});
    box("First", {0, 0, -40}, {3, 3, 3}, true)->setParent(gates);
    box("Second", {0, 0, -40}, {2, 2, 2}, true)->setParent(gates);
    frames(3);
    EXPECT_TRUE(contacts().empty());
    gates->transform().setPosition({0, 0, -20});
    frames(2); // one physics step at least
    ASSERT_GE(contacts().size(), 2u);
    EXPECT_EQ(contacts()[0], "Ball: enter First");
    EXPECT_EQ(contacts()[1], "Ball: enter Second");
}

// A body that came to rest on a floor falls when code takes the floor away (lowers its parent), and
// rests again on it lower down; a floor that code raises a little into a body at rest pushes it up.
TEST_F(PhysicsTest, BodiesAtRestFollowTheFloorsCodeMoves) {
    Object* stage = Object::create("Stage");
    box("Floor", {0, -0.5f, 0}, {10, 1, 10})->setParent(stage);
    Object* ball = Object::create("Ball");
    ball->transform().setLocalPosition({0, 1, 0});
    ball->addComponent<SphereCollider>()->setRadius(0.5f);
    auto* body = ball->addComponent<Rigidbody>();
    runFor(4.0);
    ASSERT_TRUE(body->isSleeping()) << "the ball came to rest";
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    stage->transform().setLocalPosition({0, -2, 0});
    runFor(2.0);
    EXPECT_NEAR(ball->transform().position().y, -1.5f, 0.02f);
    runFor(3.0);
    stage->transform().setLocalPosition({0, -1.7f, 0});
    runFor(1.0);
    EXPECT_NEAR(ball->transform().position().y, -1.2f, 0.05f);
}

// Scene files name layers and the new components; bad values are errors naming file, object and field.
TEST_F(PhysicsTest, SceneFilesNameLayersAndRejectBadColliders) {
    auto scene = [](const std::string& objects) {
        return nlohmann::json::parse(R"({"objects": [)" + objects + "]}");
    };
    auto s = SceneLoader::buildScene(
        scene(
            R"({"name": "Wall", "layer": "ClimbableWalls", "components": [{"type": "BoxCollider", "size": [1, 2, 3]}]})"),
        "walls.json", "Walls", -1);
    EXPECT_EQ(s->roots()[0]->layer(), 10);
    struct Case {
        std::string object;
        std::string expect;
    };
    const Case cases[] = {
        {R"({"name": "Wall", "layer": "Climbable"})",
         "walls.json: object \"Wall\": field \"layer\": unknown layer \"Climbable\""},
        {R"({"name": "Wall", "layer": 32})", "field \"layer\": layer 32 is out of range"},
        {R"({"name": "Box", "components": [{"type": "BoxCollider", "size": [1, -2, 1]}]})",
         "object \"Box\": component BoxCollider: field \"size\""},
        {R"({"name": "Ball", "components": [{"type": "SphereCollider", "radius": -1}]})", "field \"radius\""},
        {R"({"name": "Body", "components": [{"type": "Rigidbody", "mass": 0}]})",
         "field \"mass\": mass must be above 0"},
        {R"({"name": "Body", "components": [{"type": "Rigidbody", "constraints": ["FreezeSideways"]}]})",
         "field \"constraints\": unknown constraint"},
    };
    for (const Case& c : cases) {
        try {
            SceneLoader::buildScene(scene(c.object), "walls.json", "Walls", -1);
            ADD_FAILURE() << "no error for " << c.object;
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

// A damaged layers file fails the scene load with its name and keeps the default layers.
TEST_F(PhysicsTest, DamagedLayersFileIsReported) {
    const TempFolder folder("layers");
    std::filesystem::create_directories(folder.path() / "Scenes");
    std::ofstream(folder.path() / "Scenes" / "Layers.json") << R"({"layers": {"40": "Far"}})";
    std::ofstream(folder.path() / "Scenes" / "Empty.json") << R"({"objects": []})";
    SceneManager::setAssetsDir(folder.path());
    try {
        SceneManager::loadSceneNow("Empty");
        ADD_FAILURE() << "the damaged layers file went unnoticed";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("Layers.json: layer \"40\" is not a number from 0 to 31"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(LayerMask::nameToLayer("Default"), 0);
}

// Two headless runs of the same scene end with the same poses, to the last bit.
TEST(PhysicsRuns, SameSceneSameSeedSamePoses) {
    auto run = [] {
        const TempFolder data("physics-run");
        const std::string cmd =
            "PARKOUR_ASSETS=" + std::string(PARKOUR_TEST_FIXTURES) + " " + PARKOUR_BINARY +
            " --headless --scene PhysicsStack --frames 240 --print-state --watch Crate1 --watch "
            "Crate2 --watch Ball --watch Runner --data-dir " +
            data.string() + " 2>&1";
        std::string out;
        FILE* p = popen(cmd.c_str(), "r");
        std::array<char, 4096> buf{};
        for (size_t n; p && (n = fread(buf.data(), 1, buf.size(), p)) > 0;)
            out.append(buf.data(), n);
        const int status = p ? pclose(p) : -1;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
        const size_t at = out.rfind("\n{\"");
        return nlohmann::json::parse(out.substr(at == std::string::npos ? 0 : at + 1))["objects"];
    };
    const nlohmann::json a = run();
    const nlohmann::json b = run();
    EXPECT_EQ(a, b);
    // The crates settled on the floor, the ball rolled off the ramp.
    EXPECT_NEAR(a["Crate1"]["position"][1].get<double>(), 0.5, 0.02);
    EXPECT_NEAR(a["Crate2"]["position"][1].get<double>(), 1.5, 0.05);
    EXPECT_NEAR(a["Ball"]["position"][1].get<double>(), 0.4, 0.02);
    EXPECT_LT(a["Ball"]["position"][0].get<double>(), 3.0);
}

// Capsules meet boxes through their own contact algorithm: whichever came first, upright or lying,
// resting on a box top or on a turned box, and pushed out through the nearest face once sunk in.
TEST_F(PhysicsTest, CapsulesRestOnBoxesAndArePushedOutOfThem) {
    struct Case {
        const char* what;
        bool boxFirst;
        int direction;      // the capsule's axis
        float boxTurn;      // degrees about Z
        glm::vec3 start;    // the capsule's centre
        glm::vec3 expected; // where it comes to rest
    };
    const Case cases[] = {
        {"upright, box first", true, 1, 0, {0, 3, 0}, {0, 1.5f, 0}},
        {"upright, capsule first", false, 1, 0, {0, 3, 0}, {0, 1.5f, 0}},
        {"lying along X", true, 0, 0, {0, 2, 0}, {0, 0.9f, 0}},
        {"lying on a turned box", false, 2, 45, {0, 3, 0}, {0, 0.5f * std::sqrt(8.0f) + 0.4f, 0}},
        {"sunk into the box's side", true, 1, 0, {1.6f, 0.6f, 0}, {2.4f, 0.6f, 0}},
    };
    for (const Case& c : cases) {
        startEngine();
        Object* capsule = nullptr;
        auto makeCapsule = [&] {
            capsule = Object::create("Capsule");
            capsule->transform().setLocalPosition(c.start);
            auto* rb = capsule->addComponent<Rigidbody>();
            rb->setConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX);
            if (c.start.y < 1.0f) { // the side case: pushed sideways only
                rb->setUseGravity(false);
                rb->setConstraints(RigidbodyConstraints::FreezeRotation |
                                   RigidbodyConstraints::FreezePositionY);
            }
            auto* col = capsule->addComponent<CapsuleCollider>();
            col->setRadius(0.4f);
            col->setHeight(2.0f);
            col->setDirection(c.direction);
        };
        if (!c.boxFirst) makeCapsule();
        Object* b = box("Block", {0, 0, 0}, {4, 1, 4});
        b->transform().setEulerAngles({0, 0, c.boxTurn});
        if (c.boxTurn != 0.0f) b->getComponent<BoxCollider>()->setSize({2, 2, 4});
        if (c.boxFirst) makeCapsule();
        runFor(2.0);
        const glm::vec3 p = capsule->transform().position();
        EXPECT_NEAR(p.y, c.expected.y, 0.02f) << c.what;
        if (c.start.y < 1.0f) {
            EXPECT_GE(p.x, c.expected.x - 0.02f) << c.what; // clear of the face it was nearest
        } else {
            EXPECT_LT(glm::length(capsule->getComponent<Rigidbody>()->velocity()), 0.05f) << c.what;
        }
    }
}

// The debug picture: outlines of the colliders in their kind's colour, and the rays cast since it was
// last drawn (to their hit, with the hit's normal) while it is on.
TEST_F(PhysicsTest, DebugPictureShowsCollidersAndRecentRays) {
    box("Wall", {0, 0, 5}, {2, 2, 1});
    box("Gate", {0, 0, 2}, {2, 2, 0.5f}, true);
    PhysicsWorld& physics = PhysicsWorld::get();
    auto colourCount = [](const std::vector<DebugSegment>& lines, glm::vec4 colour) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const DebugSegment& s) { return glm::length(s.colour - colour) < 0.01f; });
    };
    const glm::vec4 grey(0.6f, 0.6f, 0.6f, 1.0f), yellow(1.0f, 0.9f, 0.2f, 1.0f), white(1.0f),
        red(1.0f, 0.2f, 0.2f, 1.0f);
    Physics::raycast({0, 0, 0}, {0, 0, 1}, 20.0f); // not kept: the picture is off
    physics.setDebugDrawing(true);
    Physics::raycast({0, 0, 0}, {0, 0, 1}, 20.0f);
    Physics::raycast({0, 5, 0}, {0, 0, 1}, 3.0f); // a miss
    std::vector<DebugSegment> lines;
    physics.debugLines(lines);
    EXPECT_EQ(colourCount(lines, grey), 12); // the wall's box
    EXPECT_EQ(colourCount(lines, yellow), 12);
    ASSERT_EQ(colourCount(lines, white), 1);
    const auto ray =
        std::find_if(lines.begin(), lines.end(), [&](const DebugSegment& s) { return s.colour == white; });
    EXPECT_NEAR(ray->to.z, 4.5f, 1e-4f);
    EXPECT_EQ(colourCount(lines, red), 1);
    EXPECT_EQ(colourCount(lines, glm::vec4(1, 1, 1, 0.35f)), 1);
    lines.clear();
    physics.debugLines(lines); // the rays were drawn once
    EXPECT_EQ(colourCount(lines, white), 0);
}

// A mesh collider without a named mesh takes the shape its object shows: a built-in shape, or the model
// given to its renderer.
TEST_F(PhysicsTest, MeshCollidersTakeTheShapeTheirObjectShows) {
    Model raised;
    raised.parts.push_back({"Block", -1, Primitive::Box, {0, 3, 0}});
    struct Case {
        const char* what;
        bool custom;
        float top; // where a ray from above meets the collider
    };
    const Case cases[] = {{"a built-in box", false, 0.5f}, {"a given model", true, 3.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object* o = Object::create(c.what);
        auto* shown = o->addComponent<MeshRenderer>();
        if (c.custom) shown->setModel(raised);
        o->addComponent<MeshCollider>();
        frames(1);
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, hit));
        EXPECT_NEAR(hit.point.y, c.top, 1e-3f);
        Object::destroy(o);
        frames(1);
    }
}

// Friction is the average of the two materials, and a material swapped at run time grips from the next
// step on.
TEST_F(PhysicsTest, SwappedMaterialsTakeEffect) {
    const PhysicsMaterial ice{0.0f, 0.0f}, rubber{1.0f, 0.0f};
    Object* floor = box("Floor", {0, -0.5f, 0}, {100, 1, 100});
    floor->getComponent<BoxCollider>()->setMaterial(ice);
    Object* crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate->getComponent<BoxCollider>()->setMaterial(ice);
    auto* rb = crate->addComponent<Rigidbody>();
    rb->setConstraints(RigidbodyConstraints::FreezeRotation);
    runFor(0.2);
    rb->setVelocity({0, 0, 3});
    runFor(0.5);
    EXPECT_NEAR(rb->velocity().z, 3.0f, 0.01f);
    floor->getComponent<BoxCollider>()->setMaterial(rubber); // 0.5 against the crate's ice
    runFor(0.3);
    EXPECT_NEAR(rb->velocity().z, 3.0f - 0.5f * 9.81f * 0.3f, 0.2f);
    runFor(0.5);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 0.01f);
}

// Values far outside any level are load errors naming file, object and field, as negative sizes are,
// and a polygon keeps to what the 2D physics takes; values at the bounds load and simulate.
TEST_F(PhysicsTest, HugeValuesAreLoadErrorsNamingTheField) {
    auto scene = [](const std::string& objects) {
        return nlohmann::json::parse(R"({"objects": [)" + objects + "]}");
    };
    std::string wheel = "[";
    for (int i = 0; i < 2000; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 2000.0f;
        wheel += (i ? ", [" : "[") + std::to_string(std::cos(a)) + ", " + std::to_string(std::sin(a)) + "]";
    }
    wheel += "]";
    struct Case {
        std::string object;
        std::string expect;
    };
    const Case cases[] = {
        {R"({"name": "Far", "position": [1e13, 0, 0], "components": [{"type": "BoxCollider"}]})",
         "object \"Far\": field \"position\""},
        {R"({"name": "Big", "scale": [1, 1e15, 1], "components": [{"type": "BoxCollider"}]})",
         "object \"Big\": field \"scale\""},
        {R"({"name": "Big", "components": [{"type": "BoxCollider", "size": [1, 1, 1e15]}]})",
         "object \"Big\": component BoxCollider: field \"size\""},
        {R"({"name": "Floor", "components": [{"type": "BoxCollider", "size": [1e37, 1, 1e37]}]})",
         "component BoxCollider: field \"size\""},
        {R"({"name": "Big", "components": [{"type": "SphereCollider", "radius": 1e15}]})",
         "component SphereCollider: field \"radius\""},
        {R"({"name": "Big", "components": [{"type": "CapsuleCollider", "height": 1e15}]})",
         "component CapsuleCollider: field \"height\""},
        {R"({"name": "Big", "components": [{"type": "BoxCollider", "center": [0, -1e13, 0]}]})",
         "component BoxCollider: field \"center\""},
        {R"({"name": "Big", "components": [{"type": "CharacterController", "radius": 1e15}]})",
         "component CharacterController: field \"radius\""},
        {R"({"name": "Heavy", "components": [{"type": "Rigidbody", "mass": 1e38}]})",
         "component Rigidbody: field \"mass\""},
        {R"({"name": "Wheel", "scale": [1e38, 1e38, 1]})", "object \"Wheel\": field \"scale\""},
        {R"({"name": "Wheel", "components": [{"type": "Rigidbody2D", "mass": 1e38}]})",
         "component Rigidbody2D: field \"mass\""},
        {R"({"name": "Wheel", "components": [{"type": "Rigidbody2D", "gravityScale": 1e38}]})",
         "component Rigidbody2D: field \"gravityScale\""},
        {R"({"name": "Wheel", "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1e38, 0], [0, 1]]}]})",
         "component PolygonCollider2D: field \"points\""},
        {R"({"name": "Wheel", "components": [{"type": "PolygonCollider2D", "points": )" + wheel + "}]}",
         "field \"points\": takes at most 8 points"},
        {R"({"name": "Peg", "components": [{"type": "CircleCollider2D", "radius": 1e38}]})",
         "component CircleCollider2D: field \"radius\""},
        {R"({"name": "Peg", "components": [{"type": "BoxCollider2D", "offset": [1e13, 0]}]})",
         "component BoxCollider2D: field \"offset\""},
        // Each field in bounds, the chain of them not.
        {R"({"name": "Up", "scale": [1e6, 1e6, 1e6], "children": [{"name": "Far", "position": [0, 1e6, 0]}]})",
         "object \"Up/Far\": field \"position\""},
        {R"({"name": "Turned", "rotation": [0, 0, 0, 0]})", "object \"Turned\": field \"rotation\""},
    };
    for (const Case& c : cases) {
        try {
            SceneLoader::buildScene(scene(c.object), "far.json", "Far", -1);
            ADD_FAILURE() << "no error for " << c.object.substr(0, 120);
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find("far.json: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }

    // At the bounds, among enough static colliders to fill the broadphase's tree.
    std::string statics;
    for (int i = 0; i < 40; ++i)
        statics += R"({"name": "S)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i * 3) +
                   R"(, 0, 0], "components": [{"type": "BoxCollider"}]}, )";
    std::ofstream(dataDir / "bounds.json")
        << R"({"objects": [)" + statics +
               R"({"name": "Far", "position": [1e6, 0, -1e6], "scale": [1e6, 1, 1e6],
                   "components": [{"type": "BoxCollider", "size": [1e6, 1, 1e6]}]},
                  {"name": "Ball", "position": [0, 3, 0],
                   "components": [{"type": "Rigidbody", "mass": 1e6}, {"type": "SphereCollider", "radius": 0.5}]}]})";
    SceneManager::loadSceneNow((dataDir / "bounds.json").string());
    frames(60);
    EXPECT_NEAR(Object::find("Ball")->transform().position().y, 1.0f, 0.05f) << "resting on the first box";
}
