#include "EngineFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"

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

// The mesh is built when the scene loads, from its static solid colliders (not its triggers): a path
// goes around the wall, never through it, and ends where it was asked to.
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
