#pragma once
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

#include <glm/glm.hpp>
#include <optional>
#include <vector>

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld2D;

// Dynamic bodies are simulated; kinematic ones are moved only by code (transform, movePosition,
// velocity) and meet static and other kinematic colliders too (trigger and collision entries); static
// ones do not move.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// A 2D body in the plane of world X and Y. Its colliders are those on its object and on children
// without a body of their own. Dynamic bodies write their pose to the transform after each step; a
// transform moved by code moves the body before the next step.
//
// Scene fields: "bodyType" ("Dynamic"), "mass" (1), "linearDrag" (0), "angularDrag" (0.05),
// "gravityScale" (1), "freezeRotation" (false).
class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void setBodyType(RigidbodyType2D type);
    float mass() const { return mass_; }
    void setMass(float mass);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);

    glm::vec2 velocity() const;
    void setVelocity(const glm::vec2& velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    void addForce(const glm::vec2& force, ForceMode2D mode = ForceMode2D::Force);
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    glm::vec2 position() const;
    float rotation() const; // degrees
    // Puts the body there at the next step.
    void movePosition(const glm::vec2& position);
    void moveRotation(float degrees);

    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld2D;
    friend class Collider2D;
    void applySettings();

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float mass_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    bool freezeRotation_ = false;
    glm::vec2 velocity_{0.0f};
    float angularVelocity_ = 0.0f;

    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;
    std::optional<glm::vec2> movePosition_;
    std::optional<float> moveRotation_;
    glm::vec2 position_{0.0f}; // the pose last read from or written to the transform
    float angle_ = 0.0f;
    glm::vec2 stepVelocity_{0.0f};
    int slot_ = -1;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::RigidbodyType2D, "Dynamic", "Kinematic", "Static");
