#include "engine/physics/ContactReport.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace engine {

using bullet::toGlm;

namespace {
// Contact points closer than this count as touching (Bullet keeps points up to about 0.02 apart).
constexpr float kTouchDistance = 0.01f;
} // namespace

glm::vec3 ContactReport::velocityAtStep(const Collider* c) {
    const Rigidbody* b = c ? c->attachedRigidbody() : nullptr;
    if (!b) return glm::vec3(0.0f);
    return b->isKinematic() ? toGlm(b->body_->getLinearVelocity()) : b->stepVelocity_;
}

Collision ContactReport::collisionFor(const Pair& p, bool forA) {
    Collision c;
    c.collider = forA ? p.cb : p.ca;
    if (Collider* other = c.collider.get()) c.rigidbody.reset(other->attachedRigidbody());
    const Collider* self = forA ? p.ca.get() : p.cb.get();
    c.relativeVelocity = velocityAtStep(c.collider.get()) - velocityAtStep(self);
    if (const btPersistentManifold* m = p.extra) {
        // Bullet's normal points from body 1 to body 0; the pair's first collider is body 0 unless swapped.
        const bool selfIsBody0 = forA != p.swapped;
        for (int i = 0; i < m->getNumContacts(); ++i) {
            const btManifoldPoint& mp = m->getContactPoint(i);
            const glm::vec3 n = toGlm(mp.m_normalWorldOnB);
            c.contacts.push_back({(toGlm(mp.getPositionWorldOnA()) + toGlm(mp.getPositionWorldOnB())) * 0.5f,
                                  selfIsBody0 ? n : -n, mp.getDistance()});
        }
    }
    return c;
}

void ContactReport::afterStep(btCollisionDispatcher& dispatcher) {
    std::vector<Pair> now;
    now.reserve(pairs_.touching().size() + 8);
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        float closest = m->getContactPoint(0).getDistance();
        for (int j = 1; j < points; ++j)
            closest = std::min(closest, m->getContactPoint(j).getDistance());
        if (closest > kTouchDistance) continue;
        Collider* c0 = PhysicsWorld::colliderOf(m->getBody0(), m->getContactPoint(0).m_index0);
        Collider* c1 = PhysicsWorld::colliderOf(m->getBody1(), m->getContactPoint(0).m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        Pair p = Pairs::make(*c0, *c1, c0->isTrigger_ || c1->isTrigger_,
                             [](const Collider& c) { return c.enableId_; });
        p.extra = m;
        now.push_back(std::move(p));
    }

    // The difference from the last step, in key order.
    std::vector<Event> events;
    auto stillThere = [](const Pair& p) {
        const Collider* a = p.ca.get();
        const Collider* b = p.cb.get();
        return a && b && a->registered_ && b->registered_ && a->enableId_ == p.enableA &&
               b->enableId_ == p.enableB;
    };
    pairs_.update(
        now,
        [&](const Pair& p) {
            Event e{p.trigger ? TriggerEnter : CollisionEnter, p.ca, p.cb, {}, {}};
            if (!p.trigger) {
                e.forA = collisionFor(p, true);
                e.forB = collisionFor(p, false);
            }
            events.push_back(std::move(e));
        },
        [&](const Pair& p) {
            if (p.trigger) events.push_back({TriggerStay, p.ca, p.cb, {}, {}});
        },
        [&](const Pair& p) {
            if (!stillThere(p)) return;
            Event e{p.trigger ? TriggerExit : CollisionExit, p.ca, p.cb, {}, {}};
            if (!p.trigger) {
                Pair gone = p;
                gone.extra = nullptr;
                e.forA = collisionFor(gone, true);
                e.forB = collisionFor(gone, false);
            }
            events.push_back(std::move(e));
        });
    for (Pair& p : pairs_.touching())
        p.extra = nullptr; // gone by the next step
    deliver(events);
}

void ContactReport::deliver(std::vector<Event>& events) {
    auto live = [](const Ref<Collider>& a, const Ref<Collider>& b) {
        return a && b && a->registered_ && b->registered_;
    };
    auto send = [](const Ref<Collider>& self, const Ref<Collider>& other, Kind kind,
                   const Collision& collision) {
        tellContactListeners(self, other, [&](Behaviour& b, Collider& o) {
            switch (kind) {
            case TriggerEnter:
                b.onTriggerEnter(o);
                break;
            case TriggerStay:
                b.onTriggerStay(o);
                break;
            case TriggerExit:
                b.onTriggerExit(o);
                break;
            case CollisionEnter:
                b.onCollisionEnter(collision);
                break;
            case CollisionExit:
                b.onCollisionExit(collision);
                break;
            }
        });
    };
    for (Event& e : events) {
        if (!live(e.a, e.b)) continue;
        send(e.a, e.b, e.kind, e.forA);
        if (!live(e.a, e.b)) continue;
        send(e.b, e.a, e.kind, e.forB);
    }
}

} // namespace engine
