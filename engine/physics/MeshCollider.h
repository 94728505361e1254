#pragma once
#include "engine/geometry/MeshData.h"
#include "engine/geometry/MeshShape.h"
#include "engine/physics/Collider.h"

#include <memory>
#include <optional>

namespace engine {

// A collider made from a model's mesh: "mesh" names a built-in shape or composed model as the mesh
// renderer does ("Box", "Capsule", "Runner", ...); without it the collider takes the shape of what shows
// triangles on its object (its MeshRenderer). "convex" wraps the mesh in its convex hull. Meshes on a body
// are always used as their convex hull; static mesh colliders use the triangles themselves.
class MeshCollider : public Collider {
public:
    bool convex() const { return convex_; }
    void setConvex(bool convex);
    // Game-made triangles in the object's space, in place of a named shape.
    void setMesh(MeshData data);
    void fields(Fields& f) override;
    void appendTriangles(std::vector<glm::vec3>& out) const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

private:
    // The triangles to use: game-made, named, or the mesh renderer's; empty when there are none.
    MeshData triangles() const;

    bool convex_ = false;
    std::optional<MeshShape> mesh_;
    std::shared_ptr<const MeshData> custom_;
};

} // namespace engine
