#pragma once
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class Object;
class Transform;

// One point where two colliders touch, as the receiving side sees it: the normal points from the
// other collider toward this one; separation is negative while they overlap.
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float separation = 0.0f;
};

// A collision as one side's collision entry points receive it: the other collider, its body (absent
// for a static collider), the contact points (none on exit) and the other's velocity relative to
// this one's, both as they were before the step.
struct Collision {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    std::vector<ContactPoint> contacts;
    glm::vec3 relativeVelocity{0.0f};

    // The other collider's object and transform (null once it is gone).
    Object* gameObject() const;
    Transform* transform() const;
};

} // namespace engine
