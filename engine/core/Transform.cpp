/*
 * Converts placements between an object's local space and the world. Callers write the local
 * fields directly, without notice, so world() compares them with the values its cache was built
 * from each time it is asked. It first brings the parent's cache up to date, which carries a
 * change anywhere above down the chain through version numbers. World setters store nothing of
 * their own: they solve for the local value under the present parent.
 */
#include "engine/core/Transform.h"

#include "engine/core/Maths.h"
#include "engine/core/Object.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Transform* Transform::parent() const {
    return owner_.parent() ? &owner_.parent()->transform() : nullptr;
}

// Applied to a point, this scales first, then rotates, then translates.
glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

namespace {
// One counter for all transforms, so no two computed caches share a version. A child therefore
// notices a recomputed parent even if another transform now sits at the old parent's address.
uint64_t nextCacheVersion = 0;
}

const Transform::WorldCache& Transform::world() const {
    const Transform* p = parent();
    // Recurses up to the root before the own cache is tested; otherwise a moved grandparent would
    // go unnoticed.
    const WorldCache* up = p ? &p->world() : nullptr;
    WorldCache& c = cache_;
    if (c.version != 0 && c.parent == p && (!up || c.parentVersion == up->version) &&
        c.localPosition == localPosition && c.localRotation == localRotation && c.localScale == localScale)
        return c;
    c.localPosition = localPosition;
    c.localRotation = localRotation;
    c.localScale = localScale;
    c.parent = p;
    c.parentVersion = up ? up->version : 0;
    c.matrix = up ? up->matrix * localMatrix() : localMatrix();
    // Normalized so that rounding errors do not build up along a deep chain.
    c.rotation = up ? glm::normalize(up->rotation * localRotation) : localRotation;
    // A product per axis, kept apart from the matrix: under a rotated parent with uneven scale the
    // matrix also shears, which three numbers cannot express.
    c.scale = up ? up->scale * localScale : localScale;
    c.version = ++nextCacheVersion;
    return c;
}

glm::mat4 Transform::localToWorldMatrix() const {
    return world().matrix;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

// Only the parent's cache is needed, as an object's own rotation and scale do not move its origin.
glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? glm::vec3(p->world().matrix * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void Transform::setPosition(const glm::vec3& world) {
    const Transform* p = parent();
    // Example: under an unrotated parent at x = 10 with scale 2, world x = 14 becomes local x =
    // (14 - 10) / 2 = 2.
    localPosition = p ? glm::vec3(p->worldToLocalMatrix() * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->world().rotation * localRotation) : localRotation;
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* p = parent();
    // World rotation is parent * local, so the parent's inverse goes on the left. The order
    // matters, as quaternion products do not commute.
    localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const {
    return maths::eulerAngles(rotation());
}
void Transform::setEulerAngles(const glm::vec3& d) {
    setRotation(maths::euler(d));
}
glm::vec3 Transform::localEulerAngles() const {
    return maths::eulerAngles(localRotation);
}
void Transform::setLocalEulerAngles(const glm::vec3& d) {
    localRotation = maths::euler(d);
}

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->world().scale * localScale : localScale;
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
void Transform::setForward(const glm::vec3& direction) {
    setRotation(maths::lookRotation(direction));
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// Rotation only: unlike transformPoint(), neither position nor scale has an effect, so the length
// of the vector is kept.
glm::vec3 Transform::transformDirection(const glm::vec3& d) const {
    return rotation() * d;
}
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::translate(const glm::vec3& delta, bool inWorldSpace) {
    // A local delta is turned but not scaled, so moving by (0, 0, 1) covers one world unit even on
    // an object of scale 2.
    setPosition(position() + (inWorldSpace ? delta : transformDirection(delta)));
}

void Transform::rotate(const glm::vec3& eulerDegrees, bool inWorldSpace) {
    // Multiplied on the left, the turn is about the world axes; on the right, about the object's
    // own axes.
    const glm::quat r = maths::euler(eulerDegrees);
    if (inWorldSpace)
        setRotation(r * rotation());
    else
        localRotation = glm::normalize(localRotation * r);
}

void Transform::lookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 d = worldPoint - position();
    // A point at the object's own position gives no direction to face, so the rotation is kept.
    if (glm::length(d) > maths::kEpsilon) setRotation(maths::lookRotation(d, worldUp));
}

void Transform::setParent(Transform* p, bool worldPositionStays) {
    owner_.setParent(p ? &p->object() : nullptr, worldPositionStays);
}

int Transform::childCount() const {
    return static_cast<int>(owner_.childCount());
}

Transform* Transform::getChild(int index) const {
    Object* c = owner_.child(static_cast<size_t>(index));
    return c ? &c->transform() : nullptr;
}

Transform* Transform::find(std::string_view path) const {
    Object* c = owner_.findChild(path);
    return c ? &c->transform() : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent())
        t = t->parent();
    return const_cast<Transform*>(t);
}

int Transform::siblingIndex() const {
    return owner_.siblingIndex();
}
void Transform::setSiblingIndex(int index) {
    owner_.setSiblingIndex(index);
}

// The walk starts at this transform, so a transform counts as a child of itself.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

} // namespace engine
