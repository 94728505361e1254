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
    pointer->transform().setLocalPosition({0, 1.7f, 0});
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
    gate->transform().setLocalPosition({0, 2, 0});
    auto* g = gate->addComponent<PolygonCollider2D>();
    g->setPoints(
        {{-1, -0.2f}, {1, -0.2f}, {1, 0.2f}, {0, 0.2f}, {0, 0}, {-1, 0}}); // an L: cut into triangles
    g->setIsTrigger(true);
    Object* block = Object::create("Block");
    block->transform().setLocalPosition({0, 0.2f, 0});
    block->addComponent<BoxCollider2D>();
    auto* blockEars = block->addComponent<Listener2D>();
    Object* ball = Object::create("Ball");
    ball->transform().setLocalPosition({3, 4, 0});
    ball->addComponent<CircleCollider2D>()->setRadius(0.25f);
    ball->addComponent<Rigidbody2D>();
    auto* ears = ball->addComponent<Listener2D>();
    runFor(0.1);
    ball->transform().setLocalPosition(
        {0.5f, ball->transform().localPosition().y, 0.0f}); // over the L's tall half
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
    ball->transform().setLocalPosition({-5, 5, 0});
    ball->addComponent<CircleCollider2D>()->setRadius(0.25f);
    ball->addComponent<Rigidbody2D>();
    runFor(0.5);
    EXPECT_NEAR(ball->transform().position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_LT(far->transform().position().y, -0.5f) << "falling";
}

// Colliders belong to the nearest body on their object or above it: a child's collider falls with its
// body; one under an inner body goes with that one; when the body is switched off its colliders stand
// still where they are, and a body added above standing colliders takes them along.
TEST_F(Physics2DTest, CollidersMoveWithTheNearestBody) {
    Object* cart = Object::create("Cart");
    cart->transform().setLocalPosition({0, 10, 0});
    auto* cartBody = cart->addComponent<Rigidbody2D>();
    Object* wheel = Object::create("Wheel", cart);
    wheel->transform().setLocalPosition({1, 0, 0});
    auto* wheelShape = wheel->addComponent<CircleCollider2D>();
    Object* rider = Object::create("Rider", cart);
    rider->transform().setLocalPosition({-1, 0, 0});
    auto* riderBody = rider->addComponent<Rigidbody2D>();
    riderBody->setGravityScale(0.0f);
    auto* riderShape = Object::create("Seat", rider)->addComponent<BoxCollider2D>();
    runFor(0.5);
    EXPECT_EQ(wheelShape->attachedRigidbody(), cartBody);
    EXPECT_EQ(riderShape->attachedRigidbody(), riderBody);
    EXPECT_LT(wheel->transform().position().y, 9.0f) << "falls with the cart";
    const float riderY = riderShape->object().transform().position().y;
    cartBody->setEnabled(false);
    const glm::vec3 standing = wheel->transform().position();
    runFor(0.5);
    EXPECT_EQ(wheelShape->attachedRigidbody(), nullptr);
    EXPECT_EQ(wheel->transform().position(), standing);
    EXPECT_EQ(riderShape->attachedRigidbody(), riderBody) << "still with its own body";
    Object* loose = Object::create("Loose");
    loose->transform().setLocalPosition({5, 10, 0});
    auto* looseShape = Object::create("Shape", loose)->addComponent<BoxCollider2D>();
    runFor(0.2);
    EXPECT_EQ(looseShape->object().transform().position().y, 10.0f);
    auto* looseBody = loose->addComponent<Rigidbody2D>();
    runFor(0.5);
    EXPECT_EQ(looseShape->attachedRigidbody(), looseBody);
    EXPECT_LT(looseShape->object().transform().position().y, 9.0f);
    EXPECT_EQ(riderShape->object().transform().position().y, riderY) << "no gravity for the rider";
}

// Static colliders follow what moves above them: a floor lowered by its parent lets the ball resting on
// it fall to rest again lower, and a trigger slid by its parent onto the ball reports it at the next
// step; a trigger switched off and on again reports it anew.
TEST_F(Physics2DTest, StaticCollidersFollowTheirMovedParents) {
    Object* stage = Object::create("Stage");
    Object* floor = Object::create("Floor", stage);
    floor->addComponent<BoxCollider2D>()->setSize({10, 1});
    Object* ball = Object::create("Ball");
    ball->transform().setLocalPosition({0, 2, 0});
    ball->addComponent<CircleCollider2D>()->setRadius(0.25f);
    ball->addComponent<Rigidbody2D>();
    auto* ears = ball->addComponent<Listener2D>();
    runFor(1.5);
    EXPECT_NEAR(ball->transform().position().y, 0.75f, 0.02f);
    stage->transform().setLocalPosition({0, -2, 0});
    runFor(1.5);
    EXPECT_NEAR(ball->transform().position().y, -1.25f, 0.02f);
    ears->heard.clear();
    Object* gates = Object::create("Gates");
    gates->transform().setLocalPosition({20, 0, 0});
    auto* gate = Object::create("Gate", gates)->addComponent<BoxCollider2D>();
    gate->setIsTrigger(true);
    gate->setSize({2, 4});
    runFor(0.2);
    EXPECT_TRUE(ears->heard.empty());
    gates->transform().setLocalPosition({0, 0, 0});
    runFor(0.1);
    EXPECT_EQ(ears->heard, (std::vector<std::string>{"trigger Gate"}));
    gate->setEnabled(false);
    runFor(0.1);
    gate->setEnabled(true);
    runFor(0.1);
    EXPECT_EQ(ears->heard, (std::vector<std::string>{"trigger Gate", "trigger Gate"}));
}
