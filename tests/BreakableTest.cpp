#include "EngineFixture.h"

#include "engine/core/Object.h"
#include "engine/fx/Breakable.h"
#include "engine/fx/ShatterFragments.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

using namespace engine;

namespace {

using BreakableTest = EngineFixture;

TEST_F(BreakableTest, ADemolishedBodyShattersIntoPiecesThatFlyAndGo) {
    for (double fps : {30.0, 120.0}) {
        SCOPED_TRACE(fps);
        Object* glass = Object::create("Glass");
        glass->transform().setPosition({0, 2, 0});
        glass->transform().setLocalScale({2, 2, 0.1f});
        glass->addComponent<MeshRenderer>()->color = Color(0.6f, 0.8f, 1.0f, 0.5f);
        auto* b = glass->addComponent<Breakable>();
        b->demolish({0, 2, -1}); // hit from the front
        b->demolish();           // once only
        EXPECT_FALSE(glass->activeSelf());
        Object* set = Object::find("Glass pieces");
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->childCount(), 9u);
        const Object* corner = set->child(0);
        EXPECT_NEAR(corner->transform().position().x, -2.0f / 3.0f, 1e-4f);
        EXPECT_EQ(corner->getComponent<MeshRenderer>()->color, Color(0.6f, 0.8f, 1.0f, 0.5f));
        const glm::vec3 start = set->child(4)->transform().position();
        frames(static_cast<int>(std::lround(0.5 * fps)), 1.0 / fps);
        // The middle piece flew away from the hit (+Z) and fell under gravity, the same at any frame rate.
        auto* flying = set->getComponent<ShatterFragments>();
        const auto& p = flying->pieces[4];
        const glm::vec3 expected = p.start + p.velocity * 0.5f + glm::vec3(0, -0.5f * 9.81f * 0.25f, 0);
        EXPECT_LT(glm::distance(set->child(4)->transform().position(), expected), 1e-3f);
        EXPECT_GT(set->child(4)->transform().position().z, start.z + 0.5f);
        frames(static_cast<int>(std::lround(2.0 * fps)), 1.0 / fps);
        EXPECT_EQ(Object::find("Glass pieces"), nullptr);
        Object::destroy(glass);
        frames(1);
    }
}

} // namespace
