#include "engine/physics/Collider.h"

#include "engine/core/FieldChecks.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <array>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {
// Incremented before use, so the first id is 1 and 0 means never enabled.
uint64_t nextEnableId = 0;
} // namespace

// Defined here because the header only forward-declares the Bullet types held by unique_ptr, and
// destroying them needs the full types.
Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(const glm::vec3& center) {
    if (center == center_) return;
    center_ = center;
    shapeChanged();
}

// Friction and restitution can be changed on a live Bullet object, so the shape is not refreshed.
void Collider::setMaterial(const PhysicsMaterial& material) {
    material_ = material;
    if (own_) {
        own_->setFriction(material.friction);
        own_->setRestitution(material.bounciness);
    }
    if (registered_) PhysicsWorld::get().materialChanged(*this);
}

void Collider::shapeChanged() {
    if (registered_) PhysicsWorld::get().refreshCollider(*this);
}

Bounds Collider::bounds() const {
    if (!registered_ || !shape_) return {};
    btTransform t;
    if (own_) {
        t = own_->getWorldTransform();
    } else if (body_ && body_->body_) {
        t = body_->body_->getWorldTransform();
        // In a compound the child's transform is relative to the body, so it is applied after the
        // body's. childIndex_ must match the child's place in the compound.
        if (body_->compound_) t = t * body_->compound_->getChildTransform(childIndex_);
    } else {
        return {};
    }
    btVector3 lo, hi;
    shape_->getAabb(t, lo, hi);
    return Bounds::fromMinMax(bullet::toGlm(lo), bullet::toGlm(hi));
}

// Kinds that do not override this add no surface.
void Collider::appendTriangles(std::vector<glm::vec3>&) const {}

// Builds a grid of latitude rings around Y, turns it to the wanted axis and splits each cell into
// two triangles. A radius of 0 gives an empty list, since all triangles then have no area.
std::vector<glm::vec3> Collider::capsuleTriangles(float radius, float straight, int axis) {
    constexpr int kAround = 12, kRings = 6; // rings per half
    std::vector<glm::vec3> grid;            // ring by ring from the bottom pole
    const float pi = glm::pi<float>();
    for (int ring = 0; ring <= 2 * kRings + 1; ++ring) {
        // Rings 6 and 7 both lie on the equator, one lowered and one raised by half the straight
        // length; the band between them is the cylinder.
        const int r = ring <= kRings ? ring : ring - 1; // the equator twice: the straight part between
        const float lat = -0.5f * pi + pi * static_cast<float>(r) / (2.0f * kRings);
        const float lift = (ring <= kRings ? -0.5f : 0.5f) * straight;
        // The last point of a ring repeats the first, so the cells can use k + 1 without wrapping
        // round.
        for (int k = 0; k <= kAround; ++k) {
            const float lon = 2.0f * pi * static_cast<float>(k) / kAround;
            glm::vec3 p(std::cos(lat) * std::cos(lon) * radius, std::sin(lat) * radius + lift,
                        std::cos(lat) * std::sin(lon) * radius);
            // Both swaps are cyclic, so they rotate the capsule without mirroring it.
            if (axis == 0) p = glm::vec3(p.y, p.z, p.x);
            if (axis == 2) p = glm::vec3(p.z, p.x, p.y);
            grid.push_back(p);
        }
    }
    std::vector<glm::vec3> tris;
    const int rows = 2 * kRings + 2;
    for (int ring = 0; ring + 1 < rows; ++ring)
        for (int k = 0; k < kAround; ++k) {
            const glm::vec3& a = grid[static_cast<size_t>(ring * (kAround + 1) + k)];
            const glm::vec3& b = grid[static_cast<size_t>(ring * (kAround + 1) + k + 1)];
            const glm::vec3& c = grid[static_cast<size_t>((ring + 1) * (kAround + 1) + k + 1)];
            const glm::vec3& d = grid[static_cast<size_t>((ring + 1) * (kAround + 1) + k)];
            // The capsule is convex and centred on the origin, so the sum of a triangle's corners
            // points outward and shows whether its winding must be reversed.
            for (const auto& t : {std::array<glm::vec3, 3>{a, c, b}, std::array<glm::vec3, 3>{a, d, c}}) {
                // This also drops the band between the two equator rings when straight is 0 and
                // the rings coincide.
                if (glm::length(glm::cross(t[1] - t[0], t[2] - t[0])) < 1e-9f) continue; // at a pole
                // Wound outward.
                if (glm::dot(glm::cross(t[1] - t[0], t[2] - t[0]), t[0] + t[1] + t[2]) < 0.0f)
                    tris.insert(tris.end(), {t[0], t[2], t[1]});
                else
                    tris.insert(tris.end(), {t[0], t[1], t[2]});
            }
        }
    return tris;
}

// The centre is added before the matrix, so it follows the object's scale and rotation. Existing
// contents of out are kept.
void Collider::worldTriangles(const std::vector<glm::vec3>& local, std::vector<glm::vec3>& out) const {
    const glm::mat4 m = transform().localToWorldMatrix();
    for (const glm::vec3& p : local)
        out.push_back(glm::vec3(m * glm::vec4(p + center_, 1.0f)));
}

void Collider::fields(Fields& f) {
    f("center", center_);
    checkPlace(f, "center", {center_.x, center_.y, center_.z});
    f("isTrigger", isTrigger_);
    f("material", material_);
}

void Collider::onEnable() {
    // Set before registration, so the world already sees the new id when it takes the collider.
    enableId_ = ++nextEnableId;
    PhysicsWorld::get().addCollider(*this);
}

void Collider::onDisable() {
    PhysicsWorld::get().removeCollider(*this, true);
}

} // namespace engine
