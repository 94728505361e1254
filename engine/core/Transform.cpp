#include "engine/core/Transform.h"

#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/TransformChangeList.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Transform* Transform::parent() const {
    return owner_.parent() ? &owner_.parent()->transform() : nullptr;
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Transform::~Transform() {
    for (Watch& w : watches_)
        if (w.listed) w.list->remove(*this);
}

void Transform::recompute() const {
    if (const Transform* p = parent()) {
        const World& up = p->world();
        world_.matrix = up.matrix * localMatrix();
        world_.position = glm::vec3(up.matrix * glm::vec4(localPosition_, 1.0f));
        world_.rotation = glm::normalize(up.rotation * localRotation_);
        world_.scale = up.scale * localScale_;
    } else {
        world_.matrix = localMatrix();
        world_.position = localPosition_;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    stale_ = false;
}

// A stale transform has only stale ones below it (reading one reads its ancestors first), and a stale
// watched one is on its watchers' lists already: the walk stops there.
void Transform::changed() {
    if (stale_) return;
    stale_ = true;
    touched();
    for (size_t i = 0, n = owner_.childCount(); i < n; ++i)
        owner_.child(i)->transform().changed();
}

void Transform::touched() {
    for (Watch& w : watches_)
        if (!w.listed) {
            w.listed = true;
            w.list->add(*this);
        }
}

void Transform::setLocalPosition(const glm::vec3& p) {
    const bool same = p == localPosition_;
    localPosition_ = p;
    if (!same) changed();
}

void Transform::setLocalRotation(const glm::quat& r) {
    const bool same = r == localRotation_;
    localRotation_ = r;
    if (!same) changed();
}

void Transform::setLocalScale(const glm::vec3& s) {
    const bool same = s == localScale_;
    localScale_ = s;
    if (!same) changed();
}

void Transform::setLocalPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    const bool same = p == localPosition_ && r == localRotation_;
    localPosition_ = p;
    localRotation_ = r;
    if (!same) changed();
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

void Transform::setPosition(const glm::vec3& world) {
    const Transform* p = parent();
    setLocalPosition(p ? glm::vec3(p->worldToLocalMatrix() * glm::vec4(world, 1.0f)) : world);
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* p = parent();
    setLocalRotation(glm::normalize(p ? glm::inverse(p->rotation()) * world : world));
}

glm::vec3 Transform::eulerAngles() const {
    return maths::eulerAngles(rotation());
}
void Transform::setEulerAngles(const glm::vec3& d) {
    setRotation(maths::euler(d));
}
glm::vec3 Transform::localEulerAngles() const {
    return maths::eulerAngles(localRotation_);
}
void Transform::setLocalEulerAngles(const glm::vec3& d) {
    setLocalRotation(maths::euler(d));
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
    const glm::quat r = maths::euler(eulerDegrees);
    if (inWorldSpace)
        setRotation(r * rotation());
    else
        setLocalRotation(glm::normalize(localRotation_ * r));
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

namespace engine {

TransformChangeList::~TransformChangeList() {
    for (Transform* t : changed_)
        for (Transform::Watch& w : t->watches_)
            if (w.list == this) w.listed = false;
}

void TransformChangeList::watch(Transform& t) {
    for (Transform::Watch& w : t.watches_)
        if (w.list == this) {
            ++w.count;
            return;
        }
    t.watches_.push_back({this, 1, false});
    t.world(); // read now: from here on, every change is heard
}

void TransformChangeList::unwatch(Transform& t) {
    auto& watches = t.watches_;
    for (auto it = watches.begin(); it != watches.end(); ++it) {
        if (it->list != this) continue;
        if (--it->count > 0) return;
        if (it->listed) remove(t);
        watches.erase(it);
        return;
    }
}

void TransformChangeList::remove(Transform& t) {
    changed_.erase(std::remove(changed_.begin(), changed_.end(), &t), changed_.end());
}

void TransformChangeList::take(std::vector<Transform*>& out) {
    out.clear();
    out.swap(changed_);
    for (Transform* t : out) {
        for (Transform::Watch& w : t->watches_)
            if (w.list == this) w.listed = false;
        t->world(); // read, so that the next change is heard again
    }
}

} // namespace engine
