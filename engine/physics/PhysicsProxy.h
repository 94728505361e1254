#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Collider;
class Rigidbody;

// What one collision object of the physics stands for, and the pose of its object's transform as the
// physics last read or wrote it (a transform that no longer matches was moved by code).
struct PhysicsProxy {
    enum class Kind : unsigned char { Static, Kinematic, Dynamic };
    Kind kind = Kind::Static;
    bool trigger = false;
    int layer = 0;
    Collider* collider = nullptr; // the collider whose own object this is; null for a body
    Rigidbody* body = nullptr;    // the body this object is, or that its collider belongs to
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

} // namespace engine
