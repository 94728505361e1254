#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box collider: "size" in the object's space (default 1 x 1 x 1), around "center".
class BoxCollider : public Collider {
public:
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& size);
    void fields(Fields& f) override;
    void appendTriangles(std::vector<glm::vec3>& out) const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

private:
    glm::vec3 size_{1.0f};
};

} // namespace engine
