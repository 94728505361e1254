#pragma once
#include "engine/geometry/MeshData.h"

#include <glm/glm.hpp>

namespace engine {

// Triangles on the graphics card: one vertex array with positions, normals and texture coordinates.
// Front faces wind counter-clockwise as seen on screen.
class Mesh {
public:
    using Vertex = MeshVertex;
    // The same triangles on the CPU (built by MeshFactory or by game code).
    using Data = MeshData;

    explicit Mesh(const Data& data);
    ~Mesh();
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Replaces the triangles (for meshes the game rebuilds).
    void update(const Data& data);

    // The vertex array: attributes 0 position, 1 normal, 2 texture coordinate; 32-bit indices.
    unsigned vertexArray() const { return vao_; }
    int indexCount() const { return indexCount_; }
    // Bounds in the mesh's own space.
    glm::vec3 boundsMin() const { return boundsMin_; }
    glm::vec3 boundsMax() const { return boundsMax_; }
    glm::vec3 boundsCentre() const { return (boundsMin_ + boundsMax_) * 0.5f; }
    float boundsRadius() const { return glm::length(boundsMax_ - boundsMin_) * 0.5f; }

private:
    unsigned vao_ = 0;
    unsigned buffers_[2] = {0, 0};
    int indexCount_ = 0;
    glm::vec3 boundsMin_{0.0f};
    glm::vec3 boundsMax_{0.0f};
};

} // namespace engine
