#include "EngineFixture.h"

#include "engine/core/Object.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

using namespace engine;

namespace {

class Listener2D : public Behaviour {
public:
    std::vector<std::string> heard;
    std::vector<Collision2D> collisions;
    void onTriggerEnter2D(Collider2D& other) override { heard.push_back("trigger " + other.object().name); }
    void onCollisionEnter2D(const Collision2D& c) override {
        heard.push_back("collision " + c.gameObject()->name);
        collisions.push_back(c);
    }
};

Object* child(const std::string& name, Object* parent, float angleDegrees) {
    Object* o = Object::create(name, parent);
    o->transform().setLocalEulerAngles({0, 0, angleDegrees});
    return o;
}

} // namespace

using Physics2DTest = EngineFixture;

// A prize wheel turned by its transform, one full turn clockwise in 2 s: each segment's trigger meets
// the fixed pointer in the order they pass it (segment 0 at the start and again at the end), and each
// peg hits it once.
TEST_F(Physics2DTest, WheelSegmentsAndPegsReportToAFixedPointer) {
    Object* wheel = Object::create("Wheel");
    wheel->addComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
    Object* segments = Object::create("Segments", wheel);
    Object* pegs = Object::create("Pegs", wheel);
    for (int i = 0; i < 8; ++i) {
        auto* s = child("Segment" + std::to_string(i), segments, -45.0f * i)->addComponent<BoxCollider2D>();
        s->setIsTrigger(true);
        s->setSize({0.9f, 0.6f});
        s->setOffset({0, 1.2f});
        auto* peg =
            child("Peg" + std::to_string(i), pegs, -45.0f * (i + 0.5f))->addComponent<CircleCollider2D>();
        peg->setRadius(0.1f);
        peg->setOffset({0, 2.0f});
    }
    Object* pointer = Object::create("Pointer");
    pointer->transform().localPosition = {0, 1.7f, 0};
    pointer->addComponent<BoxCollider2D>()->setSize({0.06f, 1.2f});
    auto* ears = pointer->addComponent<Listener2D>();
    auto* hub = wheel->addComponent<Listener2D>();
    for (int frame = 1; frame <= 130; ++frame) {
        frames(1);
        wheel->transform().setLocalEulerAngles({0, 0, -360.0f * std::min(1.0f, frame / 120.0f)});
    }
    std::vector<std::string> expected;
    const int order[] = {0, 7, 6, 5, 4, 3, 2, 1, 0};
    std::vector<std::string> triggers, pegHits;
    for (const auto& h : ears->heard)
        (h.rfind("trigger", 0) == 0 ? triggers : pegHits).push_back(h);
    for (int i : order)
        expected.push_back("trigger Segment" + std::to_string(i));
    EXPECT_EQ(triggers, expected);
    expected.clear();
    for (int i = 7; i >= 0; --i)
        expected.push_back("collision Peg" + std::to_string(i));
    EXPECT_EQ(pegHits, expected);
    // The wheel's object hears for its colliders too.
    EXPECT_EQ(std::count(hub->heard.begin(), hub->heard.end(), "trigger Pointer"), 9);
    EXPECT_EQ(std::count(hub->heard.begin(), hub->heard.end(), "collision Pointer"), 8);
}

// A falling ball passes a static trigger and lands on a static edge: entries in that order, the
// landing's normal pointing up at the ball, its speed relative to the ground upward; static colliders
// meet each other never.
TEST_F(Physics2DTest, DynamicBodiesMeetStaticTriggersAndEdges) {
    Object* ground = Object::create("Ground");
    ground->addComponent<EdgeCollider2D>()->setPoints({{-5, 0}, {5, 0}});
    Object* gate = Object::create("Gate");
    gate->transform().localPosition = {0, 2, 0};
    auto* g = gate->addComponent<PolygonCollider2D>();
    g->setPoints(
        {{-1, -0.2f}, {1, -0.2f}, {1, 0.2f}, {0, 0.2f}, {0, 0}, {-1, 0}}); // an L: cut into triangles
    g->setIsTrigger(true);
    Object* block = Object::create("Block");
    block->transform().localPosition = {0, 0.2f, 0};
    block->addComponent<BoxCollider2D>();
    auto* blockEars = block->addComponent<Listener2D>();
    Object* ball = Object::create("Ball");
    ball->transform().localPosition = {3, 4, 0};
    ball->addComponent<CircleCollider2D>()->setRadius(0.25f);
    ball->addComponent<Rigidbody2D>();
    auto* ears = ball->addComponent<Listener2D>();
    runFor(0.1);
    ball->transform().localPosition.x = 0.5f; // over the L's tall half
    runFor(1.5);
    EXPECT_EQ(ears->heard, (std::vector<std::string>{"trigger Gate", "collision Block"}));
    ASSERT_EQ(ears->collisions.size(), 1u);
    const Collision2D& landing = ears->collisions[0];
    ASSERT_FALSE(landing.contacts.empty());
    EXPECT_NEAR(landing.contacts[0].normal.y, 1.0f, 1e-3f);
    EXPECT_GT(landing.relativeVelocity.y, 3.0f);
    EXPECT_EQ(landing.otherCollider->object().name, "Ball");
    EXPECT_NEAR(ball->transform().position().y, 0.95f, 0.02f); // on the block's top at 0.7
    EXPECT_EQ(blockEars->heard, (std::vector<std::string>{"collision Ball"}));
}

// Shapes the 2D physics would abort on are left out or taken safely: a sliver whose near corners Box2D
// welds into one, and a falling body whose shape lies far from its origin (its inertia about the centre
// lost to rounding); a body with a sound shape among them falls as ever.
TEST_F(Physics2DTest, ShapesTheLibraryRefusesNeverAbortTheStep) {
    Object* sliver = Object::create("Sliver");
    sliver->addComponent<PolygonCollider2D>()->setPoints({{0, 0}, {10, 0}, {10, 0.001f}});
    Object* far = Object::create("Far");
    far->addComponent<Rigidbody2D>();
    far->addComponent<PolygonCollider2D>()->setPoints({{1e4f, 1e4f}, {1e4f + 1, 1e4f}, {1e4f + 1, 1e4f + 1}});
    far->addComponent<CircleCollider2D>()->setOffset({-1e4f, 1e4f});
    Object* ball = Object::create("Ball");
    ball->transform().localPosition = {-5, 5, 0};
    ball->addComponent<CircleCollider2D>()->setRadius(0.25f);
    ball->addComponent<Rigidbody2D>();
    runFor(0.5);
    EXPECT_NEAR(ball->transform().position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_LT(far->transform().position().y, -0.5f) << "falling";
}
