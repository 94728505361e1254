#pragma once
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace engine {

class Collider;
class CharacterController;

// A collider that a character controller's move ran into: where, the surface normal there, and the
// move's direction and length.
struct ControllerColliderHit {
    Ref<CharacterController> controller;
    Ref<Collider> collider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 moveDirection{0.0f};
    float moveLength = 0.0f;
};

} // namespace engine
