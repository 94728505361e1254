#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

// Triangles on the CPU, built by MeshFactory or by game code; the renderer uploads them, the physics
// makes collision shapes of them. Front faces wind counter-clockwise as seen from outside.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices; // three per triangle
};

} // namespace engine
