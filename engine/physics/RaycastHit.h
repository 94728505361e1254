#pragma once
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// What a ray cast hit: the point, the surface normal there, the distance from the ray's origin and
// the collider (with its body and transform).
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Ref<Collider> collider;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

} // namespace engine
