#include "engine/physics/CollisionFilter.h"

#include "engine/core/LayerTable.h"
#include "engine/core/Systems.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>
#include <iterator>

namespace engine {

namespace {
std::pair<uint64_t, uint64_t> ignoreKey(const Collider& a, const Collider& b) {
    const uint64_t x = a.handleSerial(), y = b.handleSerial();
    return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}
} // namespace

bool CollisionFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const PhysicsProxy* a = PhysicsWorld::proxyOf(p0);
    const PhysicsProxy* b = PhysicsWorld::proxyOf(p1);
    return a && b && passes(*a, *b);
}

bool CollisionFilter::passes(const PhysicsProxy& a, const PhysicsProxy& b) const {
    using Kind = PhysicsProxy::Kind;
    if (a.body && a.body == b.body) return false;
    if (a.kind == Kind::Static && b.kind == Kind::Static) return false;
    if (!a.trigger && !b.trigger && a.kind != Kind::Dynamic && b.kind != Kind::Dynamic) return false;
    if (!layersCollide(a.layer, b.layer)) return false;
    return ignored_.empty() || !bodyIgnores(a, b);
}

bool CollisionFilter::bodyIgnores(const PhysicsProxy& a, const PhysicsProxy& b) const {
    auto collidersOf = [](const PhysicsProxy& p, Collider* const*& begin, size_t& n) {
        if (p.collider) {
            begin = &p.collider;
            n = 1;
        } else {
            begin = p.body->colliders_.data();
            n = p.body->colliders_.size();
        }
    };
    Collider* const* ca;
    Collider* const* cb;
    size_t na, nb;
    collidersOf(a, ca, na);
    collidersOf(b, cb, nb);
    for (size_t i = 0; i < na; ++i)
        for (size_t j = 0; j < nb; ++j)
            if (ignored(*ca[i], *cb[j])) return true;
    return false;
}

bool CollisionFilter::refreshMatrix() {
    // The first time the project's layers file is read; after that only the engine's table is looked at.
    const LayerTable& layers = matrixRevision_ == ~0ull ? LayerTable::current() : Systems::get<LayerTable>();
    if (layers.revision() == matrixRevision_) return false;
    const bool first = matrixRevision_ == ~0ull;
    matrixRevision_ = layers.revision();
    for (int i = 0; i < 32; ++i)
        masks_[static_cast<size_t>(i)] = layers.collisionMask(i);
    return !first;
}

bool CollisionFilter::setIgnored(const Collider& a, const Collider& b, bool ignore) {
    const auto key = ignoreKey(a, b);
    return ignore ? ignored_.insert(key).second : ignored_.erase(key) > 0;
}

bool CollisionFilter::ignored(const Collider& a, const Collider& b) const {
    return ignored_.count(ignoreKey(a, b)) > 0;
}

void CollisionFilter::forget(const Collider& c) {
    if (ignored_.empty()) return;
    const uint64_t s = c.handleSerial();
    for (auto it = ignored_.begin(); it != ignored_.end();)
        it = (it->first == s || it->second == s) ? ignored_.erase(it) : std::next(it);
}

} // namespace engine
