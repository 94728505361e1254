#include "EngineFixture.h"

#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"

#include <cmath>

using namespace engine;

namespace {
float length(const std::vector<glm::vec3>& corners) {
    float sum = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i)
        sum += glm::length(corners[i] - corners[i - 1]);
    return sum;
}
} // namespace

using NavigationTest = EngineFixture;

// The mesh is built from the scene's static solid colliders (not its triggers): a path goes around the
// wall, never through it, and ends where it was asked to.
TEST_F(NavigationTest, PathsGoAroundObstaclesOfTheLoadedScene) {
    SceneManager::loadSceneNow("NavCourse");
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::calculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().z, -5.0f, 0.1f);
    EXPECT_NEAR(path.corners.back().x, 0.0f, 0.1f);
    EXPECT_NEAR(path.corners.back().z, 5.0f, 0.1f);
    // Every stretch keeps clear of the wall (x -6..6, z -0.5..0.5).
    for (size_t i = 1; i < path.corners.size(); ++i)
        for (int s = 0; s <= 20; ++s) {
            const glm::vec3 p = glm::mix(path.corners[i - 1], path.corners[i], s / 20.0f);
            EXPECT_FALSE(std::fabs(p.x) < 6.1f && std::fabs(p.z) < 0.6f)
                << "through the wall at " << p.x << ", " << p.z;
        }
    const float around = length(path.corners);
    EXPECT_GT(around, 2.0f * std::sqrt(36.0f + 25.0f) - 0.5f);
    EXPECT_LT(around, 2.0f * std::sqrt(49.0f + 25.0f) + 0.5f);
}

// A point on a block too high to climb is reached only in part; a point far from the mesh not at all.
TEST_F(NavigationTest, UnreachableAndFarPointsAreReported) {
    SceneManager::loadSceneNow("NavCourse");
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::calculatePath({0, 0, 5}, {8, 3, 8}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_GT(glm::length(path.corners.back() - glm::vec3(8, 3, 8)), 1.0f);
    EXPECT_FALSE(NavMesh::calculatePath({0, 0, 5}, {100, 0, 100}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_FALSE(NavMesh::calculatePath({0, 0, 5}, {0, 0, -5}, 0, path)); // no area allowed
}

// A scene that asks for no path builds no mesh; its first query builds one from the colliders as they
// are then (a wall moved aside by code leaves the way straight), later queries use it until it is built
// again, and the next scene's first query builds anew.
TEST_F(NavigationTest, TheFirstQueryOfEachSceneBuildsItsMesh) {
    Navigation& navigation = Navigation::get();
    SceneManager::loadSceneNow("NavCourse");
    frames(3);
    EXPECT_EQ(navigation.builds(), 0);
    EXPECT_FALSE(navigation.hasMesh());
    Object* wall = Object::find("Wall");
    wall->transform().setPosition({0, 1, 30}); // off the floor
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::calculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_NEAR(length(path.corners), 10.0f, 0.2f);
    wall->transform().setPosition({0, 1, 0});
    ASSERT_TRUE(NavMesh::calculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_NEAR(length(path.corners), 10.0f, 0.2f) << "the mesh stands until it is built again";
    EXPECT_EQ(navigation.builds(), 1);
    NavMesh::rebuild();
    ASSERT_TRUE(NavMesh::calculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_GT(length(path.corners), 12.0f);
    EXPECT_EQ(navigation.builds(), 2);
    SceneManager::loadSceneNow("Tiny"); // no colliders at all: nothing to walk on
    EXPECT_FALSE(NavMesh::calculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(navigation.builds(), 3);
    EXPECT_FALSE(navigation.hasMesh());
}

// What the walker reaches (0.4 up a step, 45 degrees up a slope, by default): the top of a block or a
// ramp on a floor is reached within those, and beyond them not (a path ends short of it, or there is
// no mesh near it).
TEST_F(NavigationTest, StepsAndSlopesWithinTheWalkersReach) {
    const struct Case {
        const char* name;
        float height; // a block's: 0 for a ramp
        float slope;  // a ramp's, degrees
        bool reached;
    } cases[] = {
        {"a kerb", 0.3f, 0, true},
        {"a wall", 0.8f, 0, false},
        {"a gentle ramp", 0, 30, true},
        {"a steep ramp", 0, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startEngine();
        Object* floor = Object::create("Floor");
        floor->transform().setPosition({0, -0.5f, 0});
        floor->addComponent<BoxCollider>()->setSize({30, 1, 30});
        Object* up = Object::create("Up");
        glm::vec3 top;
        if (c.height > 0) {
            up->transform().setPosition({0, c.height * 0.5f, 4});
            up->addComponent<BoxCollider>()->setSize({6, c.height, 6});
            top = {0, c.height, 5};
        } else {
            const float a = glm::radians(c.slope);
            up->transform().setPosition({0, 4 * std::sin(a), 4 * std::cos(a)});
            up->transform().setEulerAngles({-c.slope, 0, 0});
            up->addComponent<BoxCollider>()->setSize({6, 0.2f, 8});
            top = {0, 6 * std::sin(a) + 0.1f, 6 * std::cos(a)};
        }
        NavMeshPath path;
        const bool found = NavMesh::calculatePath({0, 0, -8}, top, NavMesh::AllAreas, path);
        EXPECT_EQ(found && path.status == NavMeshPathStatus::PathComplete, c.reached);
        EXPECT_EQ(found && glm::length(path.corners.back() - top) < 0.5f, c.reached);
        if (!c.reached && found) {
            EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
        }
    }
}
