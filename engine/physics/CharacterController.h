#pragma once
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"

#include <cstdint>
#include <memory>

class btCapsuleShape;

namespace engine {

// Which sides of the character a move touched something on.
enum class CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool has(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

// An upright capsule that code moves by displacements: each move slides along what it runs into,
// climbs steps up to stepOffset and slopes up to slopeLimit, and stops against walls and steeper
// slopes. It is moved only by move() (or by setting its transform); forces and bodies do not push it,
// while dynamic bodies collide with it and triggers see it.
//
// A height below twice the radius makes a ball of that height.
//
// Scene fields: "center", "radius" (0.5), "height" (2, including the caps), "slopeLimit" (45 degrees),
// "stepOffset" (0.3), "skinWidth" (0.08), "minMoveDistance" (0.001), "enableOverlapRecovery" (true).
class CharacterController : public Collider {
public:
    CharacterController();
    ~CharacterController() override;

    // Moves by a displacement (world units) and reports what the move touched. A displacement shorter
    // than minMoveDistance does nothing and keeps the last flags.
    CollisionFlags move(const glm::vec3& motion);
    // Moves at a speed (units per second, vertical part ignored) with gravity, for this frame.
    bool simpleMove(const glm::vec3& speed);

    bool isGrounded() const { return has(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // The last move's displacement divided by its frame's time.
    glm::vec3 velocity() const { return velocity_; }

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    float slopeLimit() const { return slopeLimit_; }
    void setSlopeLimit(float degrees);
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float offset);
    float skinWidth() const { return skinWidth_; }
    void setSkinWidth(float width);
    float minMoveDistance() const { return minMoveDistance_; }
    void setMinMoveDistance(float distance);
    bool enableOverlapRecovery() const { return overlapRecovery_; }
    void setEnableOverlapRecovery(bool on);

    // Raised after a move for each collider it ran into (once per collider and move).
    Event<const ControllerColliderHit&>& colliderHit() { return colliderHit_; }

    void fields(Fields& f) override;
    void appendTriangles(std::vector<glm::vec3>& out) const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    bool joinsBodies() const override { return false; }

private:
    struct Sweep;
    // The capsule's centre in world space for a transform position.
    glm::vec3 centreOffset() const;
    Sweep sweep(const glm::vec3& from, const glm::vec3& delta) const;
    glm::vec3 recover(glm::vec3 centre) const;
    glm::vec3 slide(glm::vec3 centre, glm::vec3 motion, CollisionFlags& flags);
    CollisionFlags moveFrom(glm::vec3& centre, const glm::vec3& motion, bool useStep);
    void placeAt(const glm::vec3& centre);
    void noteHit(const Sweep& s, const glm::vec3& motion);

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;
    bool overlapRecovery_ = true;

    CollisionFlags flags_ = CollisionFlags::None;
    glm::vec3 velocity_{0.0f};
    float fallSpeed_ = 0.0f; // simpleMove's
    std::vector<ControllerColliderHit> hits_;
    Event<const ControllerColliderHit&> colliderHit_;
};

} // namespace engine
