#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule collider: "radius" (default 0.5), total "height" including both caps (default 2) along the
// axis "direction" (0 X, 1 Y, 2 Z; default Y). A height below twice the radius makes a sphere.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int axis);
    void fields(Fields& f) override;
    void appendTriangles(std::vector<glm::vec3>& out) const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine
