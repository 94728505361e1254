#include "engine/physics/Physics.h"

#include "engine/core/LayerTable.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::get().queries().raycast(origin, direction, maxDistance, mask, triggers, &hit);
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::get().queries().raycast(origin, direction, maxDistance, mask, triggers, nullptr);
}

std::vector<RaycastHit> Physics::raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, LayerMask mask,
                                            QueryTriggerInteraction triggers) {
    return PhysicsWorld::get().queries().raycastAll(origin, direction, maxDistance, mask, triggers);
}

bool Physics::checkSphere(const glm::vec3& center, float radius, LayerMask mask,
                          QueryTriggerInteraction triggers) {
    return !PhysicsWorld::get().queries().overlapSphere(center, radius, mask, triggers, true).empty();
}

bool Physics::checkCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    return !PhysicsWorld::get()
                .queries()
                .overlapCapsule(point0, point1, radius, mask, triggers, true)
                .empty();
}

std::vector<Collider*> Physics::overlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
    return PhysicsWorld::get().queries().overlapSphere(center, radius, mask, triggers, false);
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    PhysicsWorld::get().setIgnoreCollision(a, b, ignore);
}

bool Physics::getIgnoreCollision(const Collider& a, const Collider& b) {
    return PhysicsWorld::get().ignoresCollision(a, b);
}

void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The table stores which layers collide, the opposite of ignore. PhysicsWorld sees the changed
    // revision at its next refreshMatrix() and filters its pairs again then, not at this call.
    LayerTable::current().setCollides(layerA, layerB, !ignore);
}

bool Physics::getIgnoreLayerCollision(int layerA, int layerB) {
    return !LayerTable::current().collides(layerA, layerB);
}

glm::vec3 Physics::gravity() {
    return PhysicsWorld::get().gravity();
}

void Physics::setGravity(const glm::vec3& gravity) {
    PhysicsWorld::get().setGravity(gravity);
}

bool Physics::queriesHitTriggers() {
    return PhysicsWorld::get().queries().hitTriggers;
}

void Physics::setQueriesHitTriggers(bool hit) {
    PhysicsWorld::get().queries().hitTriggers = hit;
}

void Physics::syncTransforms() {
    PhysicsWorld::get().syncTransforms();
}

} // namespace engine
