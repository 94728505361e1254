#include "EngineFixture.h"

#include "engine/core/Event.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/TransformChangeList.h"

#include <cmath>
#include <functional>
#include <set>

using namespace engine;

using TransformTest = EngineFixture;

TEST_F(TransformTest, WorldAndLocalPlacementThroughTheHierarchy) {
    Object* parent = Object::create("parent");
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    Object* child = Object::create("child", parent);
    child->transform().setLocalPosition({0, 0, 1});
    // Yaw 90 turns forward (+Z) into +X; scale 2 doubles the offset.
    EXPECT_NEAR(glm::distance(child->transform().position(), glm::vec3(12, 0, 0)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(child->transform().forward(), glm::vec3(1, 0, 0)), 0, 1e-4);

    child->transform().setPosition({10, 5, 0});
    EXPECT_NEAR(glm::distance(child->transform().localPosition(), glm::vec3(0, 2.5f, 0)), 0, 1e-4);

    // Re-parenting keeps the world placement unless told otherwise.
    child->setParent(nullptr);
    EXPECT_NEAR(glm::distance(child->transform().position(), glm::vec3(10, 5, 0)), 0, 1e-4);
    EXPECT_NEAR(child->transform().eulerAngles().y, 90, 1e-3);
    child->setParent(parent, false);
    EXPECT_NEAR(glm::distance(child->transform().localPosition(), glm::vec3(10, 5, 0)), 0, 1e-4);

    Object* grand = Object::create("grand", child);
    EXPECT_EQ(parent->findChild("child/grand"), grand);
    EXPECT_EQ(parent->transform().getChild(0), &child->transform());
    EXPECT_EQ(grand->transform().root(), &parent->transform());
    grand->setParent(grand->parent()->parent()); // fine
    parent->setParent(grand);                    // a cycle is refused
    EXPECT_EQ(parent->parent(), nullptr);
}

// The world placement is kept between reads: every change above a transform (a local value of any
// ancestor written directly, a new parent) shows in the next read, as a
// placement computed afresh from the locals would.
TEST_F(TransformTest, WorldPlacementFollowsEveryChangeUpTheHierarchy) {
    Object* a = Object::create("a");
    Object* b = Object::create("b", a);
    Object* c = Object::create("c", b);
    c->transform().setLocalPosition({0, 0, 1});
    const auto fresh = [](const Transform& t) { // the placement from the locals, uncached
        glm::mat4 m(1.0f);
        glm::quat r(1, 0, 0, 0);
        for (const Transform* x = &t; x; x = x->parent()) {
            m = x->localMatrix() * m;
            r = x->localRotation() * r;
        }
        return std::pair{glm::vec3(m[3]), glm::normalize(r)};
    };
    const auto same = [&](const char* change) {
        SCOPED_TRACE(change);
        const auto [p, r] = fresh(c->transform());
        EXPECT_NEAR(glm::distance(c->transform().position(), p), 0.0f, 1e-4f);
        EXPECT_NEAR(maths::angle(c->transform().rotation(), r), 0.0f, 1e-2f);
        EXPECT_NEAR(glm::distance(c->transform().forward(), r * glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
    };
    same("first read");
    a->transform().setLocalPosition({5, 0, 0});
    same("root moved");
    a->transform().setLocalEulerAngles({0, 90, 0});
    same("root turned");
    b->transform().setLocalScale({3, 3, 3});
    same("middle scaled");
    EXPECT_NEAR(c->transform().lossyScale().x, 3.0f, 1e-5f);
    b->transform().translate({0, 2, 0}, true);
    same("middle moved in world space");
    Object* d = Object::create("d");
    d->transform().setLocalPosition({0, -7, 0});
    b->setParent(d, false);
    same("middle re-parented");
    d->transform().setEulerAngles({30, 0, 0});
    same("new root turned");
    Object* e = Object::create("e", d);
    b->setParent(e, false);
    same("middle put under a new child");
    e->transform().setLocalPosition({1, 1, 1});
    same("new parent moved");
    b->setParent(nullptr, false);
    same("middle made a root");
}

// A watcher hears of a transform once for each time it or an ancestor moved (a local value set to
// something new, a new parent) or its object's layer changed since the watcher last looked, and of
// nothing else: setting a value it already has, moving a sibling or a child, reading placements.
TEST_F(TransformTest, WatchersHearOfEveryChangeAboveAndOfNothingElse) {
    Object* root = Object::create("root");
    Object* middle = Object::create("middle", root);
    Object* leaf = Object::create("leaf", middle);
    Object* sibling = Object::create("sibling", root);
    Object* below = Object::create("below", leaf);
    TransformChangeList list;
    list.watch(leaf->transform());
    list.watch(leaf->transform()); // a second watch of the same transform: still heard of once
    std::vector<Transform*> taken;
    const auto heard = [&] {
        list.take(taken);
        return static_cast<int>(taken.size());
    };
    EXPECT_EQ(heard(), 0) << "nothing changed since it was watched";
    const struct Case {
        const char* change;
        std::function<void()> make;
        int heard;
    } cases[] = {
        {"its own position",
         [&] {
             leaf->transform().setLocalPosition({1, 0, 0});
         },
         1},
        {"the same position again",
         [&] {
             leaf->transform().setLocalPosition({1, 0, 0});
         },
         0},
        {"the root turned",
         [&] {
             root->transform().setLocalEulerAngles({0, 30, 0});
         },
         1},
        {"the middle scaled twice",
         [&] {
             middle->transform().setLocalScale({2, 2, 2});
             middle->transform().setLocalScale({3, 3, 3});
         },
         1},
        {"the root moved after a read",
         [&] {
             (void)leaf->transform().position();
             root->transform().translate({0, 1, 0});
         },
         1},
        {"a sibling and a child moved",
         [&] {
             sibling->transform().setLocalPosition({5, 5, 5});
             below->transform().setLocalPosition({5, 5, 5});
         },
         0},
        {"placements read", [&] { (void)leaf->transform().rotation(), (void)leaf->transform().lossyScale(); },
         0},
        {"a new parent", [&] { middle->setParent(sibling); }, 1},
        {"its layer", [&] { leaf->setLayer(3); }, 1},
        {"the same layer", [&] { leaf->setLayer(3); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        EXPECT_EQ(heard(), c.heard);
        if (c.heard) {
            EXPECT_EQ(taken[0], &leaf->transform());
        }
    }
    // A transform that goes leaves the list; one no longer watched is not heard of.
    Object* brief = Object::create("brief", root);
    list.watch(brief->transform());
    root->transform().translate({1, 0, 0});
    Object::destroy(brief);
    frames(1); // gone at the end of the frame, with its place on the list
    EXPECT_EQ(heard(), 1);
    list.unwatch(leaf->transform());
    EXPECT_EQ(heard(), 0);
    root->transform().translate({1, 0, 0});
    EXPECT_EQ(heard(), 1) << "still watched once";
    list.unwatch(leaf->transform());
    root->transform().translate({1, 0, 0});
    EXPECT_EQ(heard(), 0);
}

TEST(Maths, EulerRoundTripsAndRotationHelpers) {
    for (glm::vec3 e :
         {glm::vec3(10, 20, 30), glm::vec3(80, 200, 350), glm::vec3(0, 359, 0), glm::vec3(300, 45, 10)}) {
        // Angles may come back as another set for the same rotation, such as a pitch of 300 as
        // -60, so both sets are turned into rotations and those are compared.
        const glm::vec3 back = maths::eulerAngles(maths::euler(e));
        EXPECT_LT(maths::angle(maths::euler(back), maths::euler(e)), 1e-2) << e.x << " " << e.y << " " << e.z;
    }
    const glm::quat look = maths::lookRotation({1, 0, 0});
    EXPECT_NEAR(glm::distance(look * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)), 0, 1e-5);
    const glm::quat a = maths::euler({0, 0, 0}), b = maths::euler({0, 90, 0});
    EXPECT_NEAR(maths::angle(maths::slerp(a, b, 0.5f), maths::euler({0, 45, 0})), 0, 1e-2);
    // Halfway is the one share between the ends where nlerp and slerp agree for any pair of
    // rotations; at a quarter they would differ.
    EXPECT_NEAR(maths::angle(maths::nlerp(a, b, 0.5f), maths::euler({0, 45, 0})), 0, 1e-2);
    EXPECT_NEAR(maths::angle(maths::rotateTowards(a, b, 30), maths::euler({0, 30, 0})), 0, 1e-2);
}

TEST(Maths, SmoothDampReachesTheTargetWithoutOvershoot) {
    float v = 0, x = 0;
    float maxSeen = 0;
    for (int i = 0; i < 600; ++i) {
        // The velocity in v is updated by each call and must be handed to the next. The 600 steps
        // make 10 seconds, over 30 times the smoothing time.
        x = maths::smoothDamp(x, 10, v, 0.3f, 1.0f / 60.0f);
        maxSeen = std::max(maxSeen, x);
    }
    EXPECT_NEAR(x, 10, 1e-3);
    EXPECT_LE(maxSeen, 10.0f);
    float v2 = 0;
    // At 5 units a second, a step of 0.1 seconds may cover at most 0.5.
    EXPECT_LE(maths::smoothDamp(0, 100, v2, 1.0f, 0.1f, 5.0f), 0.5f + 1e-4f); // speed limit
}

// Easing toward a target at a rate per second closes the same share of the gap in a second at 30 and at
// 120 steps a second; no time, or no rate, closes nothing.
TEST(Maths, EaseShareIsTheSameAtAnyFrameRate) {
    const auto ease = [](int steps) {
        float x = 0.0f;
        for (int i = 0; i < steps; ++i)
            x += (10.0f - x) * maths::easeShare(3.0f, 1.0f / static_cast<float>(steps));
        return x;
    };
    // The exact answer is about 9.502. A plain share of rate times step would give about 9.576 at
    // 30 steps and 9.521 at 120, outside the tolerance.
    EXPECT_NEAR(ease(30), 10.0f * (1.0f - std::exp(-3.0f)), 1e-3f);
    EXPECT_NEAR(ease(120), ease(30), 1e-3f);
    EXPECT_EQ(maths::easeShare(3.0f, 0.0f), 0.0f);
    EXPECT_EQ(maths::easeShare(0.0f, 0.1f), 0.0f);
}

TEST(RandomTest, RangesHonourTheirEnds) {
    Engine engine;
    Random::seed(42);
    std::set<int> ints;
    bool low = false, high = false;
    for (int i = 0; i < 20000; ++i) {
        // The whole-number range leaves out its upper end, so only 0, 1 and 2 may come; the float
        // range may return either end.
        const int n = Random::range(0, 3);
        ASSERT_TRUE(n >= 0 && n < 3);
        ints.insert(n);
        const float f = Random::range(1.0f, 2.0f);
        ASSERT_TRUE(f >= 1.0f && f <= 2.0f);
        low |= f == 1.0f;
        high |= f == 2.0f;
    }
    EXPECT_EQ(ints.size(), 3u);
    EXPECT_EQ(Random::range(5, 5), 5);
    Random::seed(42);
    const int first = Random::range(0, 1000000);
    Random::seed(42);
    EXPECT_EQ(Random::range(0, 1000000), first);
    (void)low;
    (void)high;
}

namespace {
// Subscriptions are told apart by the object's address and the method; the name only labels the
// output. The list is borrowed and must outlive the listener.
struct Listener {
    std::vector<std::string>* out;
    std::string name;
    void hit() { out->push_back(name); }
};
} // namespace

TEST(EventTest, SubscribersRunInOrderAndLeaveByIdentity) {
    std::vector<std::string> out;
    Event<> ev;
    ev.raise(); // nobody listening: nothing happens
    Listener a{&out, "a"}, b{&out, "b"};
    ev.add(&a, &Listener::hit);
    ev.add(&b, &Listener::hit);
    ev.add(&a, &Listener::hit);
    ev.raise();
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "a"}));
    out.clear();
    // Of a, b, a the later a goes: removing the first would have left b before a.
    ev.remove(&a, &Listener::hit); // one subscription of a goes
    ev.raise();
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b"}));
    out.clear();
    Listener c{&out, "c"};
    ev.remove(&c, &Listener::hit); // not subscribed: no effect
    ev.remove(&a, &Listener::hit);
    ev.remove(&b, &Listener::hit);
    ev.raise();
    EXPECT_TRUE(out.empty());
}
