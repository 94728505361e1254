#include "GameScenesFixture.h"

#include "Brask/MapLine.h"
#include "QV_AllData/MissionFailed.h"
#include "QV_AllData/QV_GameManger.h"
#include "QV_AllData/SequentialObjectActivator.h"
#include "QV_AllData/StoredKeys.h"
#include "Scripts/PlayerScript.h"
#include "Tovin_Characters/Coins_Collect.h"
#include "Tovin_Characters/HeartPlus.h"

#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kHalfWidth = 3.2f;     // the mission course is 6.4 wide
constexpr float kRunnerHeight = 1.04f; // the runner's capsule
constexpr int kMissions = 6;

// The six missions on the real mission course, each played as the level grid starts it.
class MissionCourseTest : public GameScenesFixture {
protected:
    void SetUp() override {
        GameScenesFixture::SetUp();
        SequentialObjectActivator::isActive = true;
        Settings::setInt(StoredKeys::Mode, 1);
    }
    void play(int mission) {
        QV_HiddenData::instance.CurrentMission = mission;
        load("QV_PlayGame");
        frames(2);
        ASSERT_TRUE(QV_GameManger::instance);
        ASSERT_TRUE(PlayerScript::instance);
    }
    static std::string content(int mission) { return "Missions/M" + std::to_string(mission + 1) + "/"; }
    static bool inMission(const Object& o, int mission) { return o.path().rfind(content(mission), 0) == 0; }
    static Object& runner() { return PlayerScript::instance->object(); }
    // The height of the course's floor at (x, z): the first solid collider below, from high above.
    static float floorAt(float x, float z) {
        RaycastHit hit;
        EXPECT_TRUE(Physics::raycast({x, 40.0f, z}, {0, -1, 0}, hit, 60.0f, Physics::kDefaultRaycastLayers,
                                     QueryTriggerInteraction::Ignore))
            << "no floor at z " << z;
        return hit.point.y;
    }
};

// Every pickup of every mission hangs over the course's floor, inside its kerbs, at the height of the
// runner's body, and free of anything solid: a runner that steers into its lane takes it.
TEST_F(MissionCourseTest, EveryPickupLiesOnTheCourseWithinTheRunnersReach) {
    for (int m = 0; m < kMissions; ++m) {
        SCOPED_TRACE("mission " + std::to_string(m + 1));
        play(m);
        std::vector<Object*> pickups;
        for (auto* c : Object::findObjectsOfType<Coins_Collect>(true))
            if (inMission(c->object(), m)) pickups.push_back(&c->object());
        for (auto* h : Object::findObjectsOfType<HeartPlus>(true))
            if (inMission(h->object(), m)) pickups.push_back(&h->object());
        if (m == 1) {
            EXPECT_GE(pickups.size(), 20u) << "the coin mission has its coins";
        }
        for (Object* pickup : pickups) {
            const glm::vec3 p = pickup->transform().position();
            SCOPED_TRACE(pickup->path());
            EXPECT_LE(std::abs(p.x), kHalfWidth - 0.4f);
            RaycastHit below;
            ASSERT_TRUE(Physics::raycast(p, {0, -1, 0}, below, 3.0f, Physics::kDefaultRaycastLayers,
                                         QueryTriggerInteraction::Ignore));
            EXPECT_EQ(below.collider->object().path().rfind("Course/Track/", 0), 0u)
                << "over " << below.collider->object().path();
            const float above = p.y - below.point.y;
            EXPECT_GE(above, 0.4f);
            EXPECT_LE(above, kRunnerHeight + 0.3f);
            EXPECT_FALSE(Physics::checkSphere(p, 0.3f, Physics::kDefaultRaycastLayers,
                                              QueryTriggerInteraction::Ignore))
                << "inside something solid";
        }
    }
}

// The runner's path through the course, run by itself in the fog mission (nothing on it stops a runner
// that keeps to the middle): every zone of every mission that spans the course holds the runner from
// its feet to its head wherever the zone reaches, and the fog lasts its whole stretch.
TEST_F(MissionCourseTest, EveryZoneAcrossTheCourseHoldsTheRunnerFromPitToHighestJump) {
    play(5);
    ASSERT_EQ(UiEvents::pressAsTouch("Canvas/StartScreen/StartButton"), "");
    std::map<int, std::pair<float, float>> path; // each metre of z: the runner's lowest and highest feet
    bool fogAt290 = false, fogAt310 = true;
    for (int i = 0; i < 60 * 80 && !on("Canvas/Mission/Accomplish"); ++i) {
        frames(1);
        const glm::vec3 p = runner().transform().position();
        auto [it, fresh] = path.try_emplace(static_cast<int>(std::floor(p.z)), p.y, p.y);
        it->second = {std::min(it->second.first, p.y), std::max(it->second.second, p.y)};
        if (p.z > 289 && p.z < 291) fogAt290 = on("Canvas/Mission/Fog");
        if (p.z > 309 && p.z < 311) fogAt310 = on("Canvas/Mission/Fog");
    }
    ASSERT_TRUE(on("Canvas/Mission/Accomplish")) << "the runner ran the course through";
    EXPECT_TRUE(fogAt290);
    EXPECT_FALSE(fogAt310);

    for (int m = 0; m < kMissions; ++m) {
        SCOPED_TRACE("mission " + std::to_string(m + 1));
        play(m);
        int zones = 0;
        for (Collider* c : Object::findObjectsOfType<Collider>()) {
            const Bounds b = c->bounds();
            if (!c->isTrigger() || !inMission(c->object(), m) || c->object().getComponent<MissionFailed>() ||
                b.min().x > -kHalfWidth || b.max().x < kHalfWidth)
                continue; // a pickup, a fail zone or a door, not a zone across the course
            ++zones;
            for (auto [z, heights] : path) {
                if (z < b.min().z || z + 1 > b.max().z) continue;
                if (b.min().y <= heights.first && b.max().y >= heights.second + kRunnerHeight) continue;
                ADD_FAILURE() << c->object().path() << " spans " << b.min().y << " to " << b.max().y
                              << " at z " << z << ", where the runner's feet go from " << heights.first
                              << " to " << heights.second;
                break;
            }
        }
        EXPECT_GE(zones, 1);
    }
}

// Off the course anywhere, beside it on either side or from the top of a booster jump, the runner
// meets a fail zone within seconds, and so the revive offer.
TEST_F(MissionCourseTest, AFallOffTheCourseMeetsTheReviveOfferWithinSeconds) {
    for (int m = 0; m < kMissions; ++m) {
        SCOPED_TRACE("mission " + std::to_string(m + 1));
        play(m);
        if (Object* dog = Object::findPath("Missions/M3/Dog")) Object::destroy(dog); // kept out of the way
        Object& panel = *Object::findPath("Canvas/Mission/Revive");
        Rigidbody& body = *runner().getComponent<Rigidbody>();
        struct Drop {
            float x, z, above;
        };
        std::vector<Drop> drops;
        for (float z = 5.0f; z < 660.0f; z += 60.0f)
            for (float side : {-1.0f, 1.0f})
                drops.push_back({side * (kHalfWidth + 1.2f), z, 1.0f});
        drops.push_back({kHalfWidth + 2.0f, 620.0f, 17.0f});
        for (const Drop& d : drops) {
            runner().transform().setPosition({d.x, floorAt(0.0f, d.z) + d.above, d.z});
            body.setVelocity(glm::vec3(0.0f));
            double waited = 0.0;
            while (!panel.activeInHierarchy() && waited < 3.0) {
                frames(1);
                waited += kDt;
            }
            EXPECT_TRUE(panel.activeInHierarchy())
                << "no revive offer after a fall at x " << d.x << ", z " << d.z;
            EXPECT_LT(waited, d.above > 2.0f ? 2.8 : 1.6) << "x " << d.x << ", z " << d.z;
            panel.setActive(false); // as if revived
            Time::setTimeScale(1.0f);
        }
    }
}

// The route line of the ambulance mission runs over the navigation mesh all the way to the ambulance,
// which stands on the course.
TEST_F(MissionCourseTest, TheRouteLineLeadsAllTheWayToTheAmbulance) {
    play(3);
    runFor(0.3);
    ASSERT_TRUE(MapLine::instance);
    Object* goal = Object::findPath("Missions/M4/MissionCompleteCollider");
    ASSERT_NE(goal, nullptr);
    const glm::vec3 target = goal->transform().position();
    EXPECT_LE(std::abs(target.x), kHalfWidth);
    EXPECT_NEAR(target.y, floorAt(target.x + kHalfWidth - 0.5f, target.z), 0.05f) << "on the floor";
    NavMeshPath route;
    ASSERT_TRUE(
        NavMesh::calculatePath(MapLine::instance->transform().position(), target, NavMesh::AllAreas, route));
    EXPECT_EQ(route.status, NavMeshPathStatus::PathComplete);
    const std::vector<glm::vec3>& line = MapLine::instance->getComponent<LineRenderer>()->positions;
    ASSERT_GE(line.size(), 2u);
    EXPECT_LT(glm::distance(glm::vec2(line.back().x, line.back().z), glm::vec2(target.x, target.z)), 3.2f);
    EXPECT_GT(glm::distance(line.front(), line.back()), 10.0f) << "the line leads along the stretch";
}

} // namespace
