#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsProxy.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

class btCollisionShape;
class btCollisionObject;

namespace engine {

class Rigidbody;
class PhysicsWorld;

// Base of the 3D colliders. A collider takes part in the physics while it is enabled on an active
// object: as part of the nearest body (Rigidbody) on its object or a parent, or as a static collider
// without one. A trigger reports objects entering, staying in and leaving it (the trigger entry points
// of the behaviours of both objects) and stops nothing. Sizes follow the object's scale.
//
// Scene fields: "center" (offset in the object's space), "isTrigger", "material"
// ({"friction": 0.6, "bounciness": 0}), and the sizes of each kind.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);
    const PhysicsMaterial& material() const { return material_; }
    void setMaterial(const PhysicsMaterial& material);

    // The body this collider moves with (null for a static collider). Do not keep it across frames.
    Rigidbody* attachedRigidbody() const { return body_; }
    // The world-space box around the collider; empty (at the origin) while it takes no part.
    Bounds bounds() const;
    // Whether it takes part in the physics now.
    bool inPhysics() const { return registered_; }
    // Its surface as triangles in world space (counter-clockwise seen from outside), as its transform
    // places it now: what navigation meshes are built from.
    virtual void appendTriangles(std::vector<glm::vec3>& out) const;

    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

protected:
    // The shape at this scale of the object, centred on the collider's centre; null when the collider
    // has nothing to collide with (an empty mesh).
    virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const = 0;
    // For subclasses whose size changed: the physics takes the new shape.
    void shapeChanged();
    // Kinds that always stand alone (the character controller) never join a body.
    virtual bool joinsBodies() const { return true; }
    // A capsule (a sphere when straight is 0) along an axis (0 X, 1 Y, 2 Z) as coarse triangles.
    static std::vector<glm::vec3> capsuleTriangles(float radius, float straight, int axis);
    // Appends triangles given in the collider's space around its centre, placed by its transform.
    void worldTriangles(const std::vector<glm::vec3>& local, std::vector<glm::vec3>& out) const;

private:
    friend class PhysicsWorld;
    friend class CollisionFilter;
    friend class ContactReport;
    friend class PhysicsOutlines;
    friend class Rigidbody;
    friend class CharacterController;

    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    PhysicsMaterial material_;

    // Physics state, kept by PhysicsWorld.
    bool registered_ = false;
    Rigidbody* body_ = nullptr;               // the attached body (also for a trigger on a body)
    int childIndex_ = -1;                     // place among the body's colliders; -1: own object
    std::unique_ptr<btCollisionShape> shape_; // at shapeScale_
    std::unique_ptr<btCollisionObject> own_;  // static colliders, triggers, controllers
    PhysicsProxy proxy_;                      // what own_ stands for, with the pose last read
    glm::vec3 shapeScale_{1.0f};
    int slot_ = -1;         // in the physics' list of own objects
    uint64_t enableId_ = 0; // new each time it is switched on: contacts start over
    bool upright_ = false;  // an upright capsule that ignores the object's rotation
};

} // namespace engine
