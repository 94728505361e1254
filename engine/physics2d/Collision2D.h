#pragma once
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Collider2D;
class Rigidbody2D;
class Object;

// One point where two 2D colliders touch; the normal points from the other collider toward this one.
struct ContactPoint2D {
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};
    float separation = 0.0f;
};

// A 2D collision as one side's entry point receives it: the other collider and its body (absent for a
// static collider), this side's collider, the contact points and the other's velocity relative to
// this one's.
struct Collision2D {
    Ref<Collider2D> collider;
    Ref<Collider2D> otherCollider;
    Ref<Rigidbody2D> rigidbody;
    std::vector<ContactPoint2D> contacts;
    glm::vec2 relativeVelocity{0.0f};

    Object* gameObject() const; // the other collider's object (null once it is gone)
};

} // namespace engine
