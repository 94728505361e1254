#include "engine/physics/MeshCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldChecks.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/geometry/MeshFactory.h"
#include "engine/geometry/MeshSource.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <iterator>

namespace engine {

ENGINE_COMPONENT_LIMITED(MeshCollider, "colliders", SceneLimits::kMaxColliders);

namespace {

// A triangle mesh shape that owns its triangles.
class OwnedMeshShape : public btBvhTriangleMeshShape {
public:
    // Bases are initialised before members, so the base reads mesh.get() while the parameter still
    // holds the triangles. Moving the pointer into mesh_ afterwards does not change their address.
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

private:
    // Bullet keeps a plain pointer to the triangles and does not free them, so they have to live
    // as long as the shape.
    std::unique_ptr<btTriangleMesh> mesh_;
};

} // namespace

void MeshCollider::setConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    shapeChanged();
}

void MeshCollider::setMesh(MeshData data) {
    custom_ = std::make_shared<const MeshData>(std::move(data));
    shapeChanged();
}

void MeshCollider::fields(Fields& f) {
    Collider::fields(f);
    using Names = EnumNames<MeshShape>;
    std::string name = mesh_ ? std::string(Names::names[static_cast<int>(*mesh_)]) : std::string();
    f("mesh", name);
    // An empty name on reading leaves mesh_ as it was, and triangles() then goes on to the
    // MeshRenderer.
    if (f.reading() && !name.empty()) {
        // The position in the name table is the enum value, so the table must keep the order of
        // MeshShape.
        const auto* at = std::find(std::begin(Names::names), std::end(Names::names), name);
        if (at == std::end(Names::names)) f.fail("unknown mesh \"" + name + "\"");
        mesh_ = static_cast<MeshShape>(at - std::begin(Names::names));
    }
    f("convex", convex_);
}

MeshData MeshCollider::triangles() const {
    if (custom_) return *custom_;
    if (mesh_) return MeshFactory::shape(*mesh_);
    if (const auto* source = object().getComponent<MeshSource>()) return source->meshTriangles();
    Log::warning("MeshCollider on \"" + object().name +
                 "\" has no mesh: it names none and its object has no "
                 "MeshRenderer");
    return {};
}

void MeshCollider::appendTriangles(std::vector<glm::vec3>& out) const {
    const MeshData data = triangles();
    std::vector<glm::vec3> local;
    const size_t n = data.vertices.size();
    for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
        const uint32_t a = data.indices[i], b = data.indices[i + 1], c = data.indices[i + 2];
        if (a < n && b < n && c < n)
            local.insert(local.end(),
                         {data.vertices[a].position, data.vertices[b].position, data.vertices[c].position});
    }
    worldTriangles(local, out);
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const glm::vec3& scale) const {
    const MeshData data = triangles();
    if (data.indices.size() < 3) return nullptr;
    // A body moves its mesh as the hull of it; a static mesh keeps its hollows.
    const bool hull = convex_ || object().getComponentInParent<Rigidbody>() != nullptr;
    if (hull) {
        auto shape = std::make_unique<btConvexHullShape>();
        for (const MeshVertex& v : data.vertices)
            shape->addPoint(bullet::toBt(v.position * scale), false);
        shape->recalcLocalAabb();
        shape->setMargin(0.01f);
        return shape;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    const size_t n = data.vertices.size();
    for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
        const uint32_t a = data.indices[i], b = data.indices[i + 1], c = data.indices[i + 2];
        if (a >= n || b >= n || c >= n) continue; // a damaged game-made mesh loses that triangle
        mesh->addTriangle(bullet::toBt(data.vertices[a].position * scale),
                          bullet::toBt(data.vertices[b].position * scale),
                          bullet::toBt(data.vertices[c].position * scale));
    }
    if (mesh->getNumTriangles() == 0) return nullptr;
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

} // namespace engine
