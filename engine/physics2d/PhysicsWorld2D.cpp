#include "engine/physics2d/PhysicsWorld2D.h"

#include "engine/core/Behaviour.h"
#include "engine/core/BodyTree.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Object.h"
#include "engine/core/Systems.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <iterator>
#include <tuple>

namespace engine {

namespace {

b2Vec2 toB2(const glm::vec2& v) {
    return {v.x, v.y};
}
glm::vec2 toGlm(const b2Vec2& v) {
    return {v.x, v.y};
}

// Reads back the pointer that createFixtures stored in the fixture's user data.
Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// The object's pose in the plane: position, turn about Z (radians) and scale.
void readPose(const Object& o, glm::vec2& p, float& angle, glm::vec2& scale) {
    const Transform& t = o.transform();
    const glm::vec3 pos = t.position();
    const glm::quat q = t.rotation();
    const glm::vec3 s = t.lossyScale();
    p = {pos.x, pos.y};
    angle = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    scale = {s.x, s.y};
}

bool layersCollide(const Collider2D& a, const Collider2D& b) {
    return Systems::get<LayerTable>().collides(a.object().layer(), b.object().layer());
}

// The manifold of two shapes that Box2D's contacts do not cover (no dynamic body among them).
bool collide(const b2Shape* a, const b2Transform& xa, const b2Shape* b, const b2Transform& xb,
             b2Manifold& m) {
    using T = b2Shape::Type;
    // Each mixed pairing is handled in one order only, as Box2D's functions demand. Circle against
    // polygon returns false, and the caller then tries polygon against circle. Two edges return
    // false in both orders.
    const T ta = a->GetType(), tb = b->GetType();
    // Cleared first, so that a false return leaves a manifold without points.
    m.pointCount = 0;
    if (ta == T::e_circle && tb == T::e_circle)
        b2CollideCircles(&m, static_cast<const b2CircleShape*>(a), xa, static_cast<const b2CircleShape*>(b),
                         xb);
    else if (ta == T::e_polygon && tb == T::e_circle)
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(a), xa,
                                  static_cast<const b2CircleShape*>(b), xb);
    else if (ta == T::e_polygon && tb == T::e_polygon)
        b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(a), xa,
                          static_cast<const b2PolygonShape*>(b), xb);
    else if (ta == T::e_edge && tb == T::e_circle)
        b2CollideEdgeAndCircle(&m, static_cast<const b2EdgeShape*>(a), xa,
                               static_cast<const b2CircleShape*>(b), xb);
    else if (ta == T::e_edge && tb == T::e_polygon)
        b2CollideEdgeAndPolygon(&m, static_cast<const b2EdgeShape*>(a), xa,
                                static_cast<const b2PolygonShape*>(b), xb);
    else
        return false;
    return true;
}

// Whether Box2D takes these points as a polygon (it aborts on one it does not): its welding of points
// closer than half its slop and its hull, wrapped as it wraps it, must leave at least three corners
// around an area.
bool polygonTaken(const b2Vec2* points, int32 count) {
    b2Vec2 ps[b2_maxPolygonVertices];
    int32 n = 0;
    const float weld = 0.5f * b2_linearSlop;
    for (int32 i = 0; i < std::min(count, b2_maxPolygonVertices); ++i) {
        bool unique = true;
        for (int32 j = 0; j < n && unique; ++j)
            unique = b2DistanceSquared(points[i], ps[j]) >= weld * weld;
        if (unique) ps[n++] = points[i];
    }
    if (n < 3) return false;
    int32 first = 0; // the rightmost point, the lowest of those
    for (int32 i = 1; i < n; ++i)
        if (ps[i].x > ps[first].x || (ps[i].x == ps[first].x && ps[i].y < ps[first].y)) first = i;
    int32 hull[b2_maxPolygonVertices];
    int32 m = 0;
    for (int32 at = first;;) {
        if (m == b2_maxPolygonVertices) return false;
        hull[m] = at;
        int32 next = 0;
        for (int32 j = 1; j < n; ++j) {
            if (next == at) {
                next = j;
                continue;
            }
            const b2Vec2 r = ps[next] - ps[hull[m]], v = ps[j] - ps[hull[m]];
            const float c = b2Cross(r, v);
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared())) next = j;
        }
        ++m;
        at = next;
        if (next == first) break;
    }
    if (m < 3) return false;
    float area = 0.0f;
    for (int32 i = 1; i + 1 < m; ++i)
        area += 0.5f * b2Cross(ps[hull[i]] - ps[hull[0]], ps[hull[i + 1]] - ps[hull[0]]);
    return area > b2_epsilon;
}

} // namespace

// Replaces Box2D's own category and mask test with the engine's layer table. gatherContacts
// applies the same layer test to the pairs it finds itself, so both kinds of pair follow one rule.
class PhysicsWorld2D::Filter : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider2D* ca = colliderOf(a);
        const Collider2D* cb = colliderOf(b);
        return ca && cb && layersCollide(*ca, *cb);
    }
};

// What a pair carries of its contact.
struct PhysicsWorld2D::Touch {
    b2WorldManifold manifold{}; // normal from ca toward cb
    int points = 0;
};

PhysicsWorld2D& PhysicsWorld2D::get() {
    return Systems::get<PhysicsWorld2D>();
}

PhysicsWorld2D::PhysicsWorld2D() {
    world_ = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    filter_ = std::make_unique<Filter>();
    // The world keeps only this pointer; filter_ owns the filter and has to stay alive while the
    // world steps.
    world_->SetContactFilter(filter_.get());
}

PhysicsWorld2D::~PhysicsWorld2D() {
    for (Collider2D* c : statics_)
        moved_.unwatch(c->object().transform());
}

glm::vec2 PhysicsWorld2D::gravity() const {
    return toGlm(world_->GetGravity());
}

void PhysicsWorld2D::setGravity(const glm::vec2& gravity) {
    world_->SetGravity(toB2(gravity));
}

// --- registration ----------------------------------------------------------------------------------

void PhysicsWorld2D::createFixtures(Collider2D& c, b2Body& body) {
    Collider2D::Placement place;
    glm::vec2 p, s;
    float angle;
    readPose(c.object(), p, angle, s);
    place.scale = s;
    if (c.body_ && &c.body_->object() != &c.object()) {
        glm::vec2 bp, bs;
        float ba;
        readPose(c.body_->object(), bp, ba, bs);
        const glm::vec2 d = p - bp;
        const float cs = std::cos(-ba), sn = std::sin(-ba);
        place.origin = {cs * d.x - sn * d.y, sn * d.x + cs * d.y};
        place.angle = angle - ba;
    }
    Collider2D::Shapes shapes;
    c.makeShapes(place, shapes);
    b2FixtureDef def;
    def.isSensor = c.isTrigger_;
    def.density = 0.0f; // the body's mass is set by resetMass, never by Box2D's own sum
    def.friction = 0.4f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    for (const auto& poly : shapes.polygons) {
        if (poly.size() < 3 || poly.size() > b2_maxPolygonVertices) continue;
        b2Vec2 pts[b2_maxPolygonVertices];
        float area = 0.0f;
        for (size_t i = 0; i < poly.size(); ++i) {
            pts[i] = toB2(poly[i]);
            const glm::vec2& q = poly[(i + 1) % poly.size()];
            area += poly[i].x * q.y - q.x * poly[i].y;
        }
        if (std::fabs(area) * 0.5f < 1e-5f || !polygonTaken(pts, static_cast<int32>(poly.size())))
            continue; // too thin for Box2D
        b2PolygonShape shape;
        shape.Set(pts, static_cast<int32>(poly.size()));
        def.shape = &shape;
        c.fixtures_.push_back(body.CreateFixture(&def));
    }
    for (const auto& [centre, radius] : shapes.circles) {
        if (!(radius > 0.0f)) continue;
        b2CircleShape shape;
        shape.m_p = toB2(centre);
        shape.m_radius = radius;
        def.shape = &shape;
        c.fixtures_.push_back(body.CreateFixture(&def));
    }
    for (const auto& [a, b] : shapes.segments) {
        if (glm::length(b - a) < 0.005f) continue;
        b2EdgeShape shape;
        shape.SetTwoSided(toB2(a), toB2(b));
        def.shape = &shape;
        c.fixtures_.push_back(body.CreateFixture(&def));
    }
}

void PhysicsWorld2D::addCollider(Collider2D& c) {
    if (c.registered_) return;
    c.registered_ = true;
    Rigidbody2D* body = body_tree::nearestBody<Rigidbody2D>(c.object());
    c.body_ = body;
    if (body) {
        body->colliders_.push_back(&c);
        createFixtures(c, *body->body_);
        resetMass(*body);
        return;
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    readPose(c.object(), c.position_, c.angle_, c.scale_);
    def.position = toB2(c.position_);
    def.angle = c.angle_;
    c.ownBody_ = world_->CreateBody(&def);
    createFixtures(c, *c.ownBody_);
    statics_.push_back(&c);
    moved_.watch(c.object().transform());
}

void PhysicsWorld2D::removeCollider(Collider2D& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    if (c.ownBody_) {
        moved_.unwatch(c.object().transform());
        world_->DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
        statics_.erase(std::remove(statics_.begin(), statics_.end(), &c), statics_.end());
    } else if (Rigidbody2D* b = c.body_; b && b->body_) {
        for (b2Fixture* f : c.fixtures_)
            b->body_->DestroyFixture(f);
        b->colliders_.erase(std::remove(b->colliders_.begin(), b->colliders_.end(), &c), b->colliders_.end());
        resetMass(*b);
    }
    c.fixtures_.clear();
    c.body_ = nullptr;
}

// Rebuilds the fixtures from the current shape and scale. As addCollider searches for the body
// again, this also moves the collider to a body that has become the nearest.
void PhysicsWorld2D::refreshCollider(Collider2D& c) {
    if (!c.registered_) return;
    removeCollider(c);
    addCollider(c);
}

void PhysicsWorld2D::addBody(Rigidbody2D& b) {
    if (b.body_) return;
    b2BodyDef def;
    def.type = b.type_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
               : b.type_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                       : b2_staticBody;
    glm::vec2 s;
    readPose(b.object(), b.position_, b.angle_, s);
    def.position = toB2(b.position_);
    def.angle = b.angle_;
    def.linearVelocity = toB2(b.velocity_);
    def.angularVelocity = glm::radians(b.angularVelocity_);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
    b.body_ = world_->CreateBody(&def);
    body_tree::addToSlots(bodies_, b, b.slot_);
    b.applySettings();
    // The colliders below that are nearer to this body than to any other come over to it.
    for (Collider2D* c : body_tree::collidersUnder<Collider2D, Rigidbody2D>(
             b.object(), [](const Collider2D& c) { return c.registered_; }))
        refreshCollider(*c);
}

void PhysicsWorld2D::removeBody(Rigidbody2D& b) {
    if (!b.body_) return;
    b.velocity_ = toGlm(b.body_->GetLinearVelocity());
    b.angularVelocity_ = glm::degrees(b.body_->GetAngularVelocity());
    std::vector<Collider2D*> moving = b.colliders_;
    for (Collider2D* c : moving) {
        c->fixtures_.clear(); // the body takes its fixtures with it
        c->registered_ = false;
        c->body_ = nullptr;
    }
    b.colliders_.clear();
    world_->DestroyBody(b.body_);
    b.body_ = nullptr;
    body_tree::removeFromSlots(bodies_, b.slot_, [](Rigidbody2D& x) -> int& { return x.slot_; });
    b.movePosition_.reset();
    b.moveRotation_.reset();
    for (Collider2D* c : moving)
        if (c->isActiveAndEnabled() && c->object().activeInHierarchy()) addCollider(*c);
}

void PhysicsWorld2D::refreshBody(Rigidbody2D& b) {
    if (!b.body_) return;
    removeBody(b);
    addBody(b);
}

void PhysicsWorld2D::resetMass(Rigidbody2D& b) {
    if (!b.body_ || b.type_ != RigidbodyType2D::Dynamic) return;
    // The shapes' masses summed here rather than by Box2D (the fixtures have no density of their own),
    // which aborts when shapes far from the body's origin leave its inertia about the centre at 0 or
    // below in floats: summed in doubles, scaled to the body's mass and kept above 0 as Box2D will
    // compute it.
    double mass = 0.0, cx = 0.0, cy = 0.0, inertia = 0.0;
    for (b2Fixture* f = b.body_->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1.0f);
        mass += md.mass;
        cx += md.mass * md.center.x;
        cy += md.mass * md.center.y;
        inertia += md.I;
    }
    b2MassData m{};
    m.mass = b.mass_;
    if (mass > 0.0) {
        m.center = {static_cast<float>(cx / mass), static_cast<float>(cy / mass)};
        const double aboutCentre =
            (inertia - mass * (double(m.center.x) * m.center.x + double(m.center.y) * m.center.y)) * b.mass_ /
            mass;
        const float offCentre = m.mass * b2Dot(m.center, m.center); // as Box2D takes it off again
        if (std::isfinite(offCentre)) {
            m.I = static_cast<float>(std::max(aboutCentre, 0.0) + offCentre);
            while (!(m.I - offCentre > 0.0f))
                m.I = std::nextafter(m.I, INFINITY);
        }
    }
    b.body_->SetMassData(&m);
}

// --- the step --------------------------------------------------------------------------------------

void PhysicsWorld2D::sync() {
    std::vector<Collider2D*> rescaled;
    // Static colliders are looked at only when their transforms (or an ancestor's) changed.
    body_tree::forEachMoved<Collider2D>(
        moved_, movedNow_, [](const Collider2D& c) { return c.registered_ && c.ownBody_; },
        [&](Collider2D& c) {
            glm::vec2 p, s;
            float angle;
            readPose(c.object(), p, angle, s);
            if (s != c.scale_) {
                wakeAround(*c.ownBody_);
                rescaled.push_back(&c);
            }
            if (p == c.position_ && angle == c.angle_) return;
            c.position_ = p;
            c.angle_ = angle;
            wakeAround(*c.ownBody_); // what rested on it
            c.ownBody_->SetTransform(toB2(p), angle);
            wakeAround(*c.ownBody_); // what it moved onto
        });
    for (Rigidbody2D* b : bodies_) {
        glm::vec2 p, s;
        float angle;
        readPose(b->object(), p, angle, s);
        const bool moved = p != b->position_ || angle != b->angle_;
        if (moved || b->movePosition_ || b->moveRotation_) {
            if (moved) {
                b->position_ = p;
                b->angle_ = angle;
            }
            const b2Vec2 at = b->movePosition_ ? toB2(*b->movePosition_)
                              : moved          ? toB2(p)
                                               : b->body_->GetPosition();
            const float turn = b->moveRotation_ ? glm::radians(*b->moveRotation_)
                               : moved          ? angle
                                                : b->body_->GetAngle();
            b->body_->SetTransform(at, turn);
            b->body_->SetAwake(true);
        }
        b->stepVelocity_ = toGlm(b->body_->GetLinearVelocity());
    }
    for (Collider2D* c : rescaled)
        refreshCollider(*c);
}

void PhysicsWorld2D::wakeAround(b2Body& body) {
    // Bodies at rest are not simulated, nor are their contacts with static ones: those near a static
    // collider that code moves take part again.
    struct Wake : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
            return true;
        }
    } wake;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body.GetTransform(), child);
            world_->QueryAABB(&wake, box);
        }
}

void PhysicsWorld2D::writeBack() {
    for (Rigidbody2D* b : bodies_) {
        const bool target = b->movePosition_ || b->moveRotation_;
        b->movePosition_.reset();
        b->moveRotation_.reset();
        if (b->type_ == RigidbodyType2D::Static || (!b->body_->IsAwake() && !target)) continue;
        const glm::vec2 p = toGlm(b->body_->GetPosition());
        const float angle = b->body_->GetAngle();
        if (p == b->position_ && angle == b->angle_) continue;
        Object& o = b->object();
        Transform& t = o.transform();
        const glm::vec3 old = t.position();
        const glm::quat turn = glm::angleAxis(angle, glm::vec3(0, 0, 1));
        if (!o.parent()) {
            t.setLocalPositionAndRotation({p.x, p.y, old.z}, turn);
        } else {
            t.setPosition({p.x, p.y, old.z});
            t.setRotation(turn);
        }
        glm::vec2 s;
        readPose(o, b->position_, b->angle_, s);
    }
}

void PhysicsWorld2D::step(float dt) {
    if (statics_.empty() && bodies_.empty() && pairs_.empty()) return;
    sync();
    world_->Step(dt, 8, 3);
    writeBack();
    gatherContacts();
}

void PhysicsWorld2D::gatherContacts() {
    std::vector<Pair> now;
    auto add = [&now](Collider2D* c0, Collider2D* c1, const b2WorldManifold& wm, int points) {
        if (!c0 || !c1 || c0 == c1) return;
        Pair p = Pairs::make(*c0, *c1, c0->isTrigger_ || c1->isTrigger_,
                             [](const Collider2D& c) { return c.enableId_; });
        p.extra.manifold = wm;
        if (p.swapped) p.extra.manifold.normal = -p.extra.manifold.normal;
        p.extra.points = points;
        now.push_back(std::move(p));
    };
    // Pairs with a dynamic body: Box2D's own contacts.
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        add(colliderOf(c->GetFixtureA()), colliderOf(c->GetFixtureB()), wm, c->GetManifold()->pointCount);
    }
    // Pairs of a kinematic body with static or kinematic colliders.
    struct Query : b2QueryCallback {
        b2Fixture* self = nullptr;
        int32 child = 0;
        std::vector<std::pair<b2Fixture*, int32>> found;
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody() != self->GetBody() && f->GetBody()->GetType() != b2_dynamicBody)
                for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
                    found.emplace_back(f, i);
            return true;
        }
    };
    for (Rigidbody2D* b : bodies_) {
        if (b->type_ != RigidbodyType2D::Kinematic) continue;
        for (b2Fixture* f = b->body_->GetFixtureList(); f; f = f->GetNext()) {
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                Query q;
                q.self = f;
                q.child = child;
                world_->QueryAABB(&q, f->GetAABB(child));
                for (const auto& [g, gchild] : q.found) {
                    Collider2D* ca = colliderOf(f);
                    Collider2D* cb = colliderOf(g);
                    if (!ca || !cb || !layersCollide(*ca, *cb)) continue;
                    const b2Transform& xa = f->GetBody()->GetTransform();
                    const b2Transform& xb = g->GetBody()->GetTransform();
                    if (!b2TestOverlap(f->GetShape(), child, g->GetShape(), gchild, xa, xb)) continue;
                    b2Manifold m;
                    b2WorldManifold wm{};
                    int points = 0;
                    if (collide(f->GetShape(), xa, g->GetShape(), xb, m)) {
                        wm.Initialize(&m, xa, f->GetShape()->m_radius, xb, g->GetShape()->m_radius);
                        points = m.pointCount;
                    } else if (collide(g->GetShape(), xb, f->GetShape(), xa, m)) {
                        wm.Initialize(&m, xb, g->GetShape()->m_radius, xa, f->GetShape()->m_radius);
                        wm.normal = -wm.normal;
                        points = m.pointCount;
                    }
                    add(ca, cb, wm, points);
                }
            }
        }
    }
    // New pairs this step are entries.
    std::vector<Pair> entered;
    pairs_.update(
        now, [&](const Pair& p) { entered.push_back(p); }, [](const Pair&) {}, [](const Pair&) {});

    auto send = [](const Ref<Collider2D>& self, const Ref<Collider2D>& other, const Collision2D* collision) {
        tellContactListeners(self, other, [collision](Behaviour& b, Collider2D& o) {
            if (collision)
                b.onCollisionEnter2D(*collision);
            else
                b.onTriggerEnter2D(o);
        });
    };
    auto collisionFor = [](const Pair& p, bool forA) {
        Collision2D c;
        c.collider = forA ? p.cb : p.ca;
        c.otherCollider = forA ? p.ca : p.cb;
        if (Collider2D* other = c.collider.get()) c.rigidbody.reset(other->attachedRigidbody());
        auto velocity = [](const Collider2D* x) {
            const Rigidbody2D* b = x ? x->attachedRigidbody() : nullptr;
            return b ? b->stepVelocity_ : glm::vec2(0.0f);
        };
        c.relativeVelocity = velocity(c.collider.get()) - velocity(c.otherCollider.get());
        // The manifold's normal points from a toward b; each side gets it pointing at itself.
        const b2WorldManifold& m = p.extra.manifold;
        const glm::vec2 n = toGlm(m.normal) * (forA ? -1.0f : 1.0f);
        for (int i = 0; i < p.extra.points && i < b2_maxManifoldPoints; ++i)
            c.contacts.push_back({toGlm(m.points[i]), n, m.separations[i]});
        return c;
    };
    for (const Pair& p : entered) {
        if (p.trigger) {
            send(p.ca, p.cb, nullptr);
            send(p.cb, p.ca, nullptr);
        } else {
            const Collision2D forA = collisionFor(p, true);
            const Collision2D forB = collisionFor(p, false);
            send(p.ca, p.cb, &forA);
            send(p.cb, p.ca, &forB);
        }
    }
}

} // namespace engine
