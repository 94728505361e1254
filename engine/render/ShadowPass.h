#pragma once
#include "engine/render/CameraView.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

// The sun's shadow map: the depth of the shadow casters seen from the sun over the area in front of the
// camera, which the lit programs then look up (shaders/depth.vert, depth.frag). 1024 texels square from
// quality 3, 2048 and filtered (softer) from quality 4.
class ShadowPass {
public:
    static constexpr float kShadowDistance = 40.0f; // shadows are drawn this far in front of the camera

    // Throws std::runtime_error when the program cannot be built.
    ShadowPass();
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    // Makes the map for a quality level; false when it cannot be drawn into (reported once a size).
    bool prepare(int quality);
    // The sun's view of the area in front of the camera, moved in whole texels so that shadow edges do
    // not crawl as the camera moves.
    glm::mat4 lightMatrix(const CameraView& camera, const glm::vec3& sunDirection) const;
    // How far shadow lookups move along the surface normal, against shadow acne.
    float normalOffset() const;
    // Draws the casters' depth into the map, then binds the frame's framebuffer and viewport again.
    // `casterBounds` are the casters' bounding spheres (centre, radius): only the part of the map they
    // cover, and what the last frame covered, is cleared; the rest holds the cleared depth still.
    // When the sun's view and the casters are as they were for the map, it is kept as it is.
    void draw(const glm::mat4& light, const std::vector<MeshBatcher::Group>& casters,
              const std::vector<glm::vec4>& casterBounds, const MeshBatcher& batcher, glm::ivec2 frame,
              unsigned frameBuffer, Renderer::Stats& stats);
    // The depth texture, for unit 1 of the lit programs.
    unsigned texture() const { return texture_; }

private:
    // Texels x0, y0, x1, y1 (exclusive); empty when x1 <= x0.
    using Area = glm::ivec4;

    void release();
    Area areaOf(const glm::mat4& light, const std::vector<glm::vec4>& bounds) const;
    // What the map's depths follow from: the sun's view, and each caster group's mesh and matrices.
    std::vector<float> inputsOf(const glm::mat4& light, const std::vector<MeshBatcher::Group>& casters,
                                const MeshBatcher& batcher) const;

    Shader depth_;
    int matrix_ = -1;
    unsigned texture_ = 0, framebuffer_ = 0;
    int size_ = 0;
    int failedSize_ = 0;
    Area written_{0, 0, 0, 0};     // where the map may hold depths nearer than the cleared one
    std::vector<float> drawnFrom_; // the inputs of the map as it is; empty when it must be drawn
    std::vector<float> inputs_;
};

} // namespace engine
