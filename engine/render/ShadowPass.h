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
// quality 3, 2048 and filtered (softer) from quality 4. The still casters' depths are drawn into a kept
// map over a larger area, on the same texels and depths, once while the frame's map stays within it.
// The lit programs look up a second map as large as the kept one: the kept map with the moving casters
// drawn over it, made again each frame only where they were and are (not copied whole).
class ShadowPass {
public:
    // Texels x0, y0, x1, y1 (exclusive); empty when x1 <= x0.
    using Area = glm::ivec4;

    static constexpr float kShadowDistance = 40.0f; // shadows are drawn this far in front of the camera
    // The map's depths start on a grid of this step along the sunlight, so that they stay as they are
    // while the camera moves less.
    static constexpr float kDepthStep = 8.0f;

    // Throws std::runtime_error when the program cannot be built.
    ShadowPass();
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    // Makes the maps for a quality level; false when they cannot be drawn into (reported once a size).
    bool prepare(int quality);
    // The sun's view of the area in front of the camera, placed on whole texels so that shadow edges do
    // not crawl as the camera moves; it places the frame's map.
    glm::mat4 lightMatrix(const CameraView& camera, const glm::vec3& sunDirection);
    // How far shadow lookups move along the surface normal, against shadow acne.
    float normalOffset() const;
    // How far from a point its shadow lookup may take depths: the normal offset and the filter's texels.
    float lookupReach() const;
    // The part of the map that the shadow lookups of what the camera sees can reach: the receivers'
    // boxes clipped to the camera's view, seen from the sun and widened by the lookups' reach.
    Area sampledArea(const glm::mat4& light, const glm::mat4& viewProjection,
                     const std::vector<const SceneQueue::MeshDraw*>& receivers) const;
    // Whether the kept map holds for the frame's map as last placed: the same sun and depths, and all of
    // `sampled` within the kept map's area.
    bool keptHolds(const Area& sampled) const;
    // Places the kept map around the frame's map as last placed (it is to be drawn again this frame);
    // returns its sun's view.
    glm::mat4 placeKept();
    // Draws the map: the kept map first when `kept` (the still casters' groups) is given, then the
    // looked-up map as the kept one with the moving casters' depths over it within `sampled`
    // (sampledArea; the rest of the frame's map is looked up by nothing this frame), then binds the
    // frame's framebuffer and viewport again.
    // `moverBounds` are the moving casters' bounding spheres (centre, radius). When the sun's view, the
    // kept map, the moving casters and that area are as they were for the map, it is kept as it is.
    void draw(const glm::mat4& light, const std::vector<MeshBatcher::Group>& movers,
              const std::vector<glm::vec4>& moverBounds, const Area& sampled,
              const std::vector<MeshBatcher::Group>* kept, const MeshBatcher& batcher, glm::ivec2 frame,
              unsigned frameBuffer, Renderer::Stats& stats);
    // The depth texture, for unit 1 of the lit programs, its sun's view (the kept map's) and where in it
    // the frame's map lies (x0, y0, x1, y1 of 0..1; lookups beyond are in the sun).
    unsigned texture() const { return texture_; }
    const glm::mat4& lookupMatrix() const { return keptLight_; }
    glm::vec4 lookupBounds() const;

private:
    // Where a map lies: the sun's turn, its first texel across the sunlight and where its depths start.
    struct Placement {
        glm::mat4 turn{1.0f};
        glm::vec3 sun{0.0f};
        glm::ivec2 origin{0};
        float depth = 0.0f;
        bool valid = false;
    };
    void release();
    glm::mat4 matrixOf(const Placement& p, int texels) const;
    Area areaOf(const glm::mat4& light, const std::vector<glm::vec4>& bounds) const;
    // The texels of a rectangle of the sun's view (-1..1), with a texel to spare on each side.
    Area texelsOf(glm::vec2 low, glm::vec2 high) const;
    // What the map's depths follow from: the sun's view, and each caster group's mesh and matrices.
    std::vector<float> inputsOf(const glm::mat4& light, const std::vector<MeshBatcher::Group>& casters,
                                const MeshBatcher& batcher) const;
    void drawDepths(const glm::mat4& light, const std::vector<MeshBatcher::Group>& casters,
                    const MeshBatcher& batcher, Renderer::Stats& stats);

    Shader depth_;
    int matrix_ = -1;
    unsigned texture_ = 0, framebuffer_ = 0;
    unsigned keptTexture_ = 0, keptFramebuffer_ = 0;
    int size_ = 0, keptSize_ = 0;
    int failedSize_ = 0;
    Placement placed_, kept_;
    glm::mat4 keptLight_{1.0f};
    bool keptEmpty_ = true;        // the kept map holds no caster (and is not drawn)
    bool keptMade_ = false;        // the kept map's memory is taken (when first drawn)
    Area dirty_{0, 0, 0, 0};       // where the looked-up map differs from the kept one
    float keptDrawings_ = 0.0f;    // how many times the kept map was drawn, for telling its versions apart
    std::vector<float> drawnFrom_; // the inputs of the map as it is; empty when it must be drawn
    std::vector<float> inputs_;
};

} // namespace engine
