#pragma once
#include "engine/core/ContactPairs.h"
#include "engine/core/Ref.h"
#include "engine/core/TransformChangeList.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class Collider2D;
class Rigidbody2D;
class Object;

// The 2D physics of an engine, on Box2D. Each fixed step (after the 3D step) it takes in the transforms
// that code moved, simulates, writes the moving bodies' poses to their transforms and reports new
// contacts: trigger entries and collision entries, to the behaviours of both objects, in the order of
// the colliders' creation. Box2D itself meets only pairs with a dynamic body; pairs of a kinematic body
// with static or kinematic colliders are met here, so that a wheel turned by its transform reports
// against a fixed pointer.
class PhysicsWorld2D {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    static PhysicsWorld2D& get();

    void step(float dt);
    glm::vec2 gravity() const;
    void setGravity(const glm::vec2& gravity);

    // Registration, by the components.
    void addCollider(Collider2D& c);
    void removeCollider(Collider2D& c);
    void refreshCollider(Collider2D& c);
    void addBody(Rigidbody2D& b);
    void removeBody(Rigidbody2D& b);
    void refreshBody(Rigidbody2D& b);
    void resetMass(Rigidbody2D& b);

private:
    struct Touch;
    using Pairs = ContactPairs<Collider2D, Touch>;
    using Pair = Pairs::Pair;
    class Filter;
    void createFixtures(Collider2D& c, b2Body& body);
    void sync();
    void writeBack();
    void wakeAround(b2Body& body);
    void gatherContacts();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Filter> filter_;
    std::vector<Collider2D*> statics_;
    TransformChangeList moved_; // the statics' transforms, those that changed since the last step
    std::vector<Transform*> movedNow_;
    std::vector<Rigidbody2D*> bodies_;
    Pairs pairs_; // of the last step
};

} // namespace engine
