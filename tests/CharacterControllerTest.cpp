#include "EngineFixture.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

#include <functional>

using namespace engine;

namespace {

// Walks along a direction every frame as the keyboard prototypes do: a fixed speed, a small push down
// while grounded and gravity while falling.
class Walker : public Behaviour {
public:
    glm::vec3 direction{0, 0, 1};
    float speed = 4.0f;
    float fall = 0.0f;
    std::vector<std::string> touched;
    void start() override {
        auto* cc = getComponent<CharacterController>();
        cc->colliderHit().add(this, &Walker::hit);
    }
    void update() override {
        auto* cc = getComponent<CharacterController>();
        fall = cc->isGrounded() ? -2.0f : fall - 9.81f * Time::deltaTime();
        cc->move((direction * speed + glm::vec3(0, fall, 0)) * Time::deltaTime());
    }
    void hit(const ControllerColliderHit& h) {
        if (h.collider) touched.push_back(h.collider->object().name);
    }
};

Object* box(const std::string& name, glm::vec3 at, glm::vec3 size, glm::vec3 euler = glm::vec3(0)) {
    Object* o = Object::create(name);
    o->transform().setLocalPosition(at);
    o->transform().setEulerAngles(euler);
    o->addComponent<BoxCollider>()->setSize(size);
    return o;
}

// A character 2 high (radius 0.5, centre 1 above its feet) standing at the origin.
Object* character(glm::vec3 at = glm::vec3(0.0f)) {
    Object* o = Object::create("Character");
    o->transform().setLocalPosition(at);
    auto* cc = o->addComponent<CharacterController>();
    cc->setCenter({0, 1, 0});
    cc->setStepOffset(0.3f);
    cc->setSlopeLimit(45.0f);
    return o;
}

// A ramp rising along +Z from z = 2 at `degrees`, 10 long.
void ramp(float degrees) {
    const float a = glm::radians(degrees);
    box("Ramp", {0, 5.0f * std::sin(a) - 0.1f * std::cos(a), 2.0f + 5.0f * std::cos(a)}, {4, 0.2f, 10},
        {-degrees, 0, 0});
}

} // namespace

using CharacterControllerTest = EngineFixture;

// Walking 3 seconds at 4 units a second along +Z from the origin, over a floor, into what each case puts
// ahead: where the feet end up.
TEST_F(CharacterControllerTest, WalksUpStepsAndSlopesItMayClimbAndStopsAtTheOthers) {
    struct Case {
        const char* what;
        std::function<void()> build;
        float minZ, maxZ, minY, maxY;
    };
    const Case cases[] = {
        {"flat floor", [] {}, 11.9f, 12.1f, -0.01f, 0.02f},
        {"a step lower than the step offset",
         [] {
             box("Step", {0, 0.1f, 4}, {4, 0.2f, 2});
         },
         11.9f, 12.1f, -0.01f, 0.02f},
        {"a step higher than it",
         [] {
             box("Step", {0, 0.25f, 4}, {4, 0.5f, 2});
         },
         2.45f, 2.55f, -0.01f, 0.02f},
        {"a slope it may climb", [] { ramp(30.0f); }, 11.9f, 12.1f, 3.0f, 5.1f}, // up and off its top
        {"a slope too steep", [] { ramp(60.0f); }, 1.0f, 2.6f, -0.01f, 0.4f},
        {"a wall",
         [] {
             box("Wall", {0, 1, 6}, {4, 2, 1});
         },
         4.9f, 5.0f, -0.01f, 0.02f},
    };
    for (const Case& c : cases) {
        startEngine();
        box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        c.build();
        Object* ch = character();
        ch->addComponent<Walker>();
        runFor(3.0);
        const glm::vec3 p = ch->transform().position();
        EXPECT_GE(p.z, c.minZ) << c.what;
        EXPECT_LE(p.z, c.maxZ) << c.what;
        EXPECT_GE(p.y, c.minY) << c.what;
        EXPECT_LE(p.y, c.maxY) << c.what;
        EXPECT_EQ(p.x, 0.0f) << c.what;
    }
}

// Falling while walking into a box, the capsule meets the box's top edge below its middle: it slides
// off the edge down to the floor rather than hanging on it.
TEST_F(CharacterControllerTest, SlidesOffAnEdgeItFallsOntoInsteadOfHangingThere) {
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    box("Box", {0, 0.4f, 1.5f}, {4, 0.8f, 1});
    Object* ch = character({0, 0.55f, 0.55f});
    ch->addComponent<Walker>();
    runFor(1.0);
    const glm::vec3 p = ch->transform().position();
    EXPECT_NEAR(p.y, 0.0f, 0.02f);
    EXPECT_NEAR(p.z, 0.5f, 0.02f); // at the box's face, less the radius
    EXPECT_TRUE(ch->getComponent<CharacterController>()->isGrounded());
}

// Against a wall the character slides along it, reports the side contact, and each move names the
// wall once to its listeners.
TEST_F(CharacterControllerTest, SlidesAlongWallsAndReportsWhatItTouched) {
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    box("Wall", {0, 1, 3}, {20, 2, 1});
    Object* ch = character();
    auto* walker = ch->addComponent<Walker>();
    walker->direction = glm::normalize(glm::vec3(1, 0, 1));
    runFor(2.0);
    auto* cc = ch->getComponent<CharacterController>();
    const glm::vec3 p = ch->transform().position();
    EXPECT_NEAR(p.z, 2.0f, 0.02f); // the wall's face at 2.5, less the radius
    EXPECT_GT(p.x, 3.5f);          // slid along it
    EXPECT_TRUE(has(cc->collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->velocity().x, 4.0f / std::sqrt(2.0f), 0.05f);
    EXPECT_NEAR(cc->velocity().z, 0.0f, 0.05f);
    const auto walls = std::count(walker->touched.begin(), walker->touched.end(), "Wall");
    EXPECT_GT(walls, 50);
    EXPECT_LE(walls, 121); // at most once per move
}

// Height and centre change at run time (a slide under a bar); a character placed inside a box is pushed
// out by its next move; a move below the minimum distance does nothing.
TEST_F(CharacterControllerTest, ShrinksAtRunTimeAndRecoversFromOverlaps) {
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    box("Bar", {0, 1.5f, 3}, {4, 1, 1}); // underside at 1
    Object* ch = character();
    auto* cc = ch->getComponent<CharacterController>();
    auto* walker = ch->addComponent<Walker>();
    runFor(1.0);
    EXPECT_NEAR(ch->transform().position().z, 2.0f, 0.05f); // stopped by the bar at head height
    cc->setHeight(0.5f);
    cc->setCenter({0, 0.25f, 0});
    runFor(1.0);
    EXPECT_GT(ch->transform().position().z, 4.0f); // under it
    walker->setEnabled(false);
    const glm::vec3 before = ch->transform().position();
    EXPECT_EQ(cc->move({0, 0, 0.0005f}), cc->collisionFlags());
    EXPECT_EQ(ch->transform().position(), before);

    Object* crate = box("Crate", {10, 0.5f, 0}, {1, 1, 1});
    Object* other = character({10.6f, 0, 0}); // half a unit inside the crate's side
    other->getComponent<CharacterController>()->move({0, -0.01f, 0});
    EXPECT_GT(other->transform().position().x, 10.99f); // its side clear of the crate's at 10.5
    EXPECT_LT(other->transform().position().x, 11.05f);
    (void)crate;
}
