#pragma once
#include "engine/core/Component.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

class b2Body;
class b2Fixture;
struct b2Transform;

namespace engine {

class Rigidbody2D;
class PhysicsWorld2D;

// Base of the 2D colliders, in the plane of world X and Y (turned about Z). A collider takes part while
// it is enabled on an active object: as part of the nearest Rigidbody2D on its object or a parent, or
// as a static collider without one. Triggers report entries (trigger entry 2D) and stop nothing; solid
// colliders report collision entries (collision entry 2D), both to the behaviours of both objects.
// Sizes follow the object's scale.
//
// Scene fields: "offset" (in the object's space), "isTrigger", and the sizes of each kind.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    const glm::vec2& offset() const { return offset_; }
    void setOffset(const glm::vec2& offset);
    // The body it moves with (null when static). Do not keep it across frames.
    Rigidbody2D* attachedRigidbody() const { return body_; }
    bool inPhysics() const { return registered_; }

    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // Convex pieces (up to 8 points each), circles and segments in the body's space; `place` maps a
    // point of the collider's own space there.
    struct Shapes {
        std::vector<std::vector<glm::vec2>> polygons;
        std::vector<std::pair<glm::vec2, float>> circles;
        std::vector<std::pair<glm::vec2, glm::vec2>> segments;
    };
    struct Placement {
        glm::vec2 origin{0.0f};
        float angle = 0.0f; // radians
        glm::vec2 scale{1.0f};
        glm::vec2 operator()(const glm::vec2& p) const;
    };

protected:
    virtual void makeShapes(const Placement& place, Shapes& out) const = 0;
    // For subclasses whose size changed.
    void shapeChanged();
    // Reading points: at least `least` and at most `most` of them, each within the scene's bounds.
    static void checkPoints(Fields& f, const std::vector<glm::vec2>& points, size_t least, size_t most);

private:
    friend class PhysicsWorld2D;
    friend class Rigidbody2D;

    bool isTrigger_ = false;
    glm::vec2 offset_{0.0f};

    bool registered_ = false;
    Rigidbody2D* body_ = nullptr;
    b2Body* ownBody_ = nullptr; // a static collider's own body
    std::vector<b2Fixture*> fixtures_;
    uint64_t enableId_ = 0;
    // The pose last read from its transform (static colliders).
    glm::vec2 position_{0.0f};
    float angle_ = 0.0f;
    glm::vec2 scale_{1.0f};
};

} // namespace engine
