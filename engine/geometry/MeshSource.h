#pragma once
#include "engine/geometry/MeshData.h"

namespace engine {

// A component that shows triangles (the mesh renderer), so that a mesh collider on the same object can
// take their shape without knowing the component.
class MeshSource {
public:
    // The triangles in the object's own space; empty when there are none.
    virtual MeshData meshTriangles() const = 0;

protected:
    ~MeshSource() = default;
};

} // namespace engine
