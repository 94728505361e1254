#pragma once
#include "engine/core/Component.h"
#include "engine/physics/PhysicsProxy.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <vector>

class btRigidBody;
class btCollisionShape;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;

// How addForce applies its vector: Force (newtons, over the next physics step, scaled by the mass),
// Acceleration (over the next step, whatever the mass), Impulse (at once, scaled by the mass) or
// VelocityChange (at once, whatever the mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about, in world space. Moving the object's transform from
// code still moves it.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool has(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) == static_cast<uint32_t>(flags);
}

// A body the physics moves: gravity, forces, velocity, contacts. Its colliders are those on its object
// and on children without a body of their own. After each physics step its pose is written to its
// transform; a transform moved by code moves the body before the next step, and its velocity and
// gravity go on acting from there. A kinematic body is moved only by code (transform, movePosition)
// and pushes dynamic bodies out of its way.
//
// Scene fields: "mass" (1), "drag" (0), "angularDrag" (0.05), "useGravity" (true), "isKinematic"
// (false), "constraints" (a flag name, a list of them, or the number: ["FreezeRotation"]),
// "sleepThreshold" (0.005, the kinetic energy per unit of mass below which it may fall asleep; 0 never
// sleeps).
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints constraints);
    float sleepThreshold() const { return sleepThreshold_; }
    void setSleepThreshold(float threshold);

    // Velocities in world space (angular in radians per second); frozen axes stay at zero.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& velocity);
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // The body's pose; setting it moves the body (and its transform) at once, keeping its velocity.
    glm::vec3 position() const;
    void setPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void setRotation(const glm::quat& rotation);
    // Moves the body to a pose during the next physics step: a kinematic body sweeps there pushing what
    // is in its way, a dynamic one is placed there.
    void movePosition(const glm::vec3& position);
    void moveRotation(const glm::quat& rotation);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    // The colliders that make up the body now (not its triggers). Do not keep across frames.
    const std::vector<Collider*>& colliders() const { return colliders_; }

    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend class CollisionFilter;
    friend class ContactReport;
    friend class PhysicsOutlines;
    friend class Collider;

    void applyMass();
    void applySettings();
    void rebuildShape();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float sleepThreshold_ = 0.005f;
    glm::vec3 velocity_{0.0f}, angularVelocity_{0.0f}; // while not in the physics

    // Physics state, kept by PhysicsWorld.
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> empty_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> triggers_; // trigger colliders that move with it
    PhysicsProxy proxy_;
    std::optional<glm::vec3> movePosition_;
    std::optional<glm::quat> moveRotation_;
    glm::vec3 stepVelocity_{0.0f};        // at the start of the step, for collision reports
    glm::vec3 angularAcceleration_{0.0f}; // added over the next step
    int slot_ = -1;
    bool inWorld_ = false;
    bool batching_ = false; // colliders are being moved over: one rebuild at the end
};

} // namespace engine
