#pragma once
#include "engine/render/BatchVertex.h"
#include "engine/render/CameraView.h"
#include "engine/render/Material.h"
#include "engine/render/MeshInstance.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace engine {

class Mesh;

// The 3D draws queued for the current camera, until its passes draw them: opaque meshes, and the blended
// things (meshes with alpha below 1, and vertex items such as particles, ribbons, sprites and 3D text)
// with what orders them.
class SceneQueue {
public:
    struct MeshDraw {
        const Mesh* mesh;
        MeshInstance instance;
        unsigned texture; // the white texture when untextured
        bool textured;
        bool lit;
        bool castsShadows;
        bool mirrored;    // drawn with the other winding
        float depth;      // along the camera's view
        glm::vec3 centre; // bounding sphere in world space
        float radius;
        uint32_t lights; // set when drawn: which point lights reach it
    };
    // A blended draw: a mesh (index into blendedMeshes) or a range of blendVertices.
    struct BlendItem {
        int order; // sorting order, lower first
        float depth;
        uint32_t sequence; // call order, for ties
        int mesh;          // -1 for vertices
        uint32_t first, count;
        unsigned texture; // 0: none
        bool flat;        // each triangle of one colour
        Renderer::Blend blend;
    };

    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> blendedMeshes;
    std::vector<BlendItem> blendItems;
    std::vector<BatchVertex> blendVertices;

    // A mesh seen by `camera`; alpha below 1 makes it blended. `white` is the texture of untextured
    // meshes.
    void addMesh(const Mesh& mesh, const glm::mat4& model, const Material& material, const CameraView& camera,
                 unsigned white);
    // Blended triangles, drawn as one item at `depth` within their sorting order.
    void addVertices(std::span<const BatchVertex> vertices, unsigned texture, bool flat,
                     Renderer::Blend blend, int order, float depth);

    bool empty() const { return opaque.empty() && blendItems.empty(); }
    // Drops the draws (after they were drawn).
    void clear();
    // Starts a frame: call order counts from 0 again.
    void beginFrame();

    // Distance of a point along the camera's view.
    static float depthOf(const CameraView& camera, const glm::vec3& p);

private:
    uint32_t sequence_ = 0;
};

} // namespace engine
