#pragma once
#include "engine/geometry/Model.h"
#include "engine/geometry/Primitive.h"
#include "engine/render/CameraView.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextureLibrary;

// Draws one frame: the 3D world seen by a camera, then a 2D overlay for the user interface.
//
// Each frame: beginFrame, setCamera, setLights, then any draw calls, then endFrame; then readPixels or
// saveScreenshotPNG if wanted, and Window::swap last (the picture is not kept after the swap). Draw calls are
// queued and drawn at the next setCamera or at endFrame, so meshes, textures and the camera's draws must stay
// alive until then.
//   Opaque meshes are culled against the view, grouped by mesh and state into instanced draws (nearest
//   groups first) and lit per pixel (diffuse from one directional light and up to kMaxPointLights point
//   lights, plus ambient), with directional shadows at quality 3 and above.
//   Blended things (meshes with alpha below 1, billboards, lines, sprites, 3D text) follow, ordered by
//   sorting order (lower first), then from far to near.
//   The overlay is drawn last, in call order, in pixels from the top-left corner (y down). What it covers
//   opaquely is not drawn beneath it (not even shaded), which leaves the picture as it would be.
// The work is done by passes (SceneQueue, MeshBatcher, ShadowPass, OpaquePass, BlendedPass, OverlayPass,
// TextLayout), with the shaders of engine/render/shaders built into the program.
// Needs a current OpenGL ES 3.0 context (a Window); everything it makes belongs to that context and goes
// with the renderer.
class Renderer {
public:
    static constexpr int kMaxPointLights = 8;

    struct DirectionalLight {
        glm::vec3 direction{0.3f, -1.0f, 0.45f}; // the way the light travels
        glm::vec3 colour{1.0f};
        float intensity = 1.0f;
        bool castsShadows = true;
    };
    struct PointLight {
        glm::vec3 position{0.0f};
        glm::vec3 colour{1.0f};
        float range = 10.0f; // no light beyond this distance
        float intensity = 1.0f;
    };
    struct Lights {
        bool sunEnabled = true;
        DirectionalLight sun;
        std::vector<PointLight> points; // the kMaxPointLights nearest the camera are used
        glm::vec3 ambient{0.35f};
    };

    enum class Blend { Alpha, Additive };
    // A camera-facing square (a particle).
    struct Billboard {
        glm::vec3 position{0.0f};
        glm::vec4 colour{1.0f};
        float size = 1.0f;                    // width in world units
        float rotation = 0.0f;                // degrees, clockwise on screen
        glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f}; // the part of the texture shown (u0, v0, u1, v1)
    };
    // A point of a camera-facing ribbon (line renderers, trails).
    struct LinePoint {
        glm::vec3 position{0.0f};
        glm::vec4 colour{1.0f};
        float width = 0.1f;
    };

    // Overlay rectangle in pixels: x, y of the top-left corner, y growing downwards.
    struct Rect {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    };
    enum class Fill {
        Horizontal, // from the left
        Vertical,   // from the bottom
        Radial360,  // clockwise from the top, about the centre
    };
    struct Vertex2D {
        glm::vec2 position{0.0f}; // pixels
        glm::vec4 colour{1.0f};
        glm::vec2 uv{0.0f};
    };

    struct Stats {
        int meshesDrawn = 0;
        int meshesCulled = 0;
        int drawCalls = 0;
        int castersLeftOut = 0;   // shadow casters whose depths could darken nothing drawn
        int pixelsRedrawn = 0;    // of the frame: all of them unless frames are kept
        int keptShadowsDrawn = 0; // the still shadow casters' kept map drawn again
        int castersKept = 0;      // shadow casters whose depths come from the kept map
    };

    // Throws std::runtime_error when a shader cannot be built. (The mesh programs for particular features
    // are built when first needed.)
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Quality index (0..5, as in Device::qualityNames): up to 1 fewer particles, from 3 shadows, from 4
    // larger and softer shadows. 4 unless set.
    void setQuality(int index);
    int quality() const;
    bool shadowsEnabled() const;
    // Share of their maximum count that particle systems should keep alive (1 or 0.5).
    float particleFraction() const;

    // Keeps each finished frame in a framebuffer of its own and draws the next over it only where
    // something changed (what each draw shows and where is compared with the last frame), then copies it
    // to the window's framebuffer: for windows, where most frames of a menu change little. Frames that
    // change almost all over are drawn straight into the window. Off unless set; setting it again makes
    // the next frame drawn whole (after the window's picture was lost, say).
    void setKeepFrames(bool keep);
    // Whether the last frame changed nothing and so was not drawn, not even into the window's
    // framebuffer: the picture shown before still stands, and need not be swapped in again.
    bool frameUnchanged() const;

    // Starts a frame of this many pixels (Window::drawableSize) cleared to a colour.
    void beginFrame(glm::ivec2 pixelSize, const glm::vec4& clearColour);
    // Sets the camera for the draws that follow; draws queued for an earlier camera are drawn first.
    // The camera's pixelSize is taken from the frame. With clearDepth, this camera draws over the
    // earlier ones' pictures.
    void setCamera(const CameraView& camera, bool clearDepth = false);
    const CameraView& camera() const;
    void setLights(const Lights& lights);

    void drawMesh(const Mesh& mesh, const glm::mat4& model, const Material& material);
    void drawPrimitive(Primitive shape, const glm::mat4& model, const Material& material);
    // Each part in its colour times tint (and the tint's alpha).
    void drawModel(const Model& model, const glm::mat4& world, const glm::vec4& tint = glm::vec4(1.0f));
    // The built-in mesh of a shape (built once). Primitive::None has no mesh: it gives the box.
    const Mesh& primitiveMesh(Primitive shape);

    // Particles; without a texture they are soft round dots.
    void drawBillboards(std::span<const Billboard> billboards, const Texture* texture = nullptr,
                        Blend blend = Blend::Alpha, int sortingOrder = 0);
    // A ribbon through the points, turned to face the camera; the texture runs along it once.
    void drawLine(std::span<const LinePoint> points, const Texture* texture = nullptr,
                  Blend blend = Blend::Alpha, int sortingOrder = 0);
    // A picture of `size` world units centred on the model's origin in its XY plane, readable from a
    // camera looking along the model's +Z. uvRect is (u0, v0, u1, v1) of the texture.
    void drawSprite(const Texture* texture, const glm::mat4& model, glm::vec2 size, const glm::vec4& colour,
                    int sortingOrder = 0, const glm::vec4& uvRect = {0.0f, 0.0f, 1.0f, 1.0f});
    // Text in the model's XY plane (readable like a sprite); style.size is the height of a line in world
    // units and the alignment places the text against the model's origin.
    void drawText3D(std::string_view text, const glm::mat4& model, const TextStyle& style,
                    int sortingOrder = 0);

    // Overlay.
    void drawRect(const Rect& rect, const glm::vec4& colour);
    void drawImage(const Rect& rect, const Texture* texture, const glm::vec4& colour = glm::vec4(1.0f),
                   const glm::vec4& uvRect = {0.0f, 0.0f, 1.0f, 1.0f});
    // Only the part `amount` (0..1) of the image, as for progress bars and timers.
    void drawImageFilled(const Rect& rect, const Texture* texture, const glm::vec4& colour, Fill fill,
                         float amount);
    // Nine-slice: corners of `border` pixels keep their size, edges and middle stretch.
    void drawImageSliced(const Rect& rect, const Texture* texture, float border,
                         const glm::vec4& colour = glm::vec4(1.0f));
    // Text placed in the rectangle by the style's alignment, wrapped to its width if style.wrap. Returns
    // the rectangle its glyphs cover, unclipped (empty when nothing is drawn).
    Rect drawText(std::string_view text, const Rect& rect, const TextStyle& style);
    // Size in pixels the text takes (wrapped at wrapWidth when > 0).
    glm::vec2 measureText(std::string_view text, const TextStyle& style, float wrapWidth = 0.0f);
    // Triangles given by indices into the vertices (three per triangle), blended over what is beneath
    // or added to it.
    void drawMesh2D(std::span<const Vertex2D> vertices, std::span<const uint32_t> indices,
                    const Texture* texture = nullptr, Blend blend = Blend::Alpha);
    // Later overlay draws are clipped to the rectangle (within the enclosing clip) until popClip.
    void pushClip(const Rect& rect);
    void popClip();
    // Later overlay vertices are moved by this matrix (pixels to pixels), for rotated or scaled
    // interface elements; the identity turns it off. Clip rectangles are not moved.
    void setOverlayTransform(const glm::mat3& transform);

    // Draws everything queued; the picture is then complete.
    void endFrame();
    glm::ivec2 frameSize() const;
    Stats stats() const; // of the last frame

    // The finished frame as RGBA bytes, top row first.
    std::vector<uint8_t> readPixels() const;
    // Returns false (and logs the reason with the path) when the file cannot be written.
    bool saveScreenshotPNG(const std::string& path) const;

    TextRenderer& textRenderer();
    // The named pictures of 3D components (MeshRenderer.texture, SpriteRenderer.sprite), made in this
    // renderer's context.
    TextureLibrary& pictures();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
