#include "engine/physics/PhysicsOutlines.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

using bullet::toGlm;

namespace {
// Collects the outlines Bullet draws of shapes.
class OutlineCollector : public btIDebugDraw {
public:
    explicit OutlineCollector(std::vector<DebugSegment>& out) : out_(out) {}
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) override {
        out_.push_back({toGlm(from), toGlm(to), glm::vec4(toGlm(colour), 1.0f)});
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int) override {}
    int getDebugMode() const override { return DBG_DrawWireframe; }

private:
    std::vector<DebugSegment>& out_;
};
} // namespace

void PhysicsOutlines::draw(btCollisionWorld& world, const std::vector<Rigidbody*>& bodies,
                           const std::vector<Collider*>& own,
                           const std::vector<PhysicsQueries::KeptRay>& rays, std::vector<DebugSegment>& out) {
    OutlineCollector collector(out);
    world.setDebugDrawer(&collector);
    auto outline = [&](const btCollisionObject& o, const btVector3& colour) {
        world.debugDrawObject(o.getWorldTransform(), o.getCollisionShape(), colour);
    };
    for (const Rigidbody* b : bodies) {
        if (!b->inWorld_ || b->colliders_.empty()) continue;
        outline(*b->body_, b->isKinematic_        ? btVector3(0.3f, 0.5f, 1.0f)
                           : b->body_->isActive() ? btVector3(1.0f, 0.55f, 0.1f)
                                                  : btVector3(0.3f, 0.8f, 0.3f));
    }
    for (const Collider* c : own)
        outline(*c->own_, c->isTrigger_ ? btVector3(1.0f, 0.9f, 0.2f)
                          : c->upright_ ? btVector3(0.2f, 0.9f, 0.9f)
                                        : btVector3(0.6f, 0.6f, 0.6f));
    world.setDebugDrawer(nullptr);
    for (const PhysicsQueries::KeptRay& r : rays) {
        out.push_back({r.from, r.to, r.hit ? glm::vec4(1.0f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.35f)});
        if (r.hit) out.push_back({r.to, r.to + r.normal * 0.3f, glm::vec4(1.0f, 0.2f, 0.2f, 1.0f)});
    }
}

} // namespace engine
