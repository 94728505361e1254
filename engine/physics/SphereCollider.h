#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere collider: "radius" (default 0.5), scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    void fields(Fields& f) override;
    void appendTriangles(std::vector<glm::vec3>& out) const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
