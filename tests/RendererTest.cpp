#include "engine/render/Renderer.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/geometry/MeshFactory.h"
#include "engine/geometry/Model.h"
#include "engine/platform/Window.h"
#include "engine/render/CameraView.h"
#include "engine/render/Mesh.h"
#include "engine/render/Picture.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/SpriteLibrary.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <stb_image.h>
#include <string>

namespace glm {
// Lets GoogleTest print a colour as four numbers when a comparison fails. It has to stand in
// namespace glm, because it is found through the namespace of its argument.
inline void PrintTo(const ivec4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
} // namespace glm

using namespace engine;

namespace {

// Takes degrees, as the cases are written in them, while glm works in radians. The axis must have
// unit length.
glm::quat rotationAbout(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// --- Pure maths and geometry ---

TEST(CameraViewTest, ViewportRoundTripAndMatchesTheGpuProjection) {
    struct Case {
        const char* name;
        CameraView camera;
    };
    // A portrait picture with a turn about two axes, so that a mix-up of width and height or of
    // the order of rotations cannot cancel out.
    CameraView tilted;
    tilted.position = {3, 2, -5};
    // The right-hand factor acts first: the camera is pitched by 20 degrees and then turned by 35
    // about the upright axis.
    tilted.rotation = rotationAbout(35, {0, 1, 0}) * rotationAbout(20, {1, 0, 0});
    tilted.fieldOfView = 45;
    tilted.pixelSize = {720, 1280};
    // Without perspective the depth must not affect x and y, which takes a different path through
    // both conversions.
    CameraView ortho;
    ortho.orthographic = true;
    ortho.orthographicSize = 4;
    ortho.rotation = rotationAbout(-90, {0, 1, 0});
    const Case cases[] = {{"default", CameraView{}}, {"tilted portrait", tilted}, {"orthographic", ortho}};
    // x and y run from 0 to 1 over the picture and z is the distance in front of the camera. The
    // points are the middle, two opposite corners and one place off both axes.
    const glm::vec3 viewportPoints[] = {{0.5f, 0.5f, 10}, {0, 0, 1}, {1, 1, 50}, {0.2f, 0.9f, 3.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (glm::vec3 v : viewportPoints) {
            glm::vec3 world = c.camera.viewportToWorld(v);
            glm::vec3 back = c.camera.worldToViewport(world);
            EXPECT_NEAR(back.x, v.x, 1e-4f);
            EXPECT_NEAR(back.y, v.y, 1e-4f);
            // Depth gets a wider tolerance than x and y, since it goes up to 50 and loses more in
            // single precision.
            EXPECT_NEAR(back.z, v.z, 1e-3f);
            // The matrices the GPU uses put the point at the same place on screen.
            glm::vec4 clip = c.camera.viewProjection() * glm::vec4(world, 1.0f);
            // Dividing by w gives -1 to 1 across the picture; halving and adding a half brings
            // that to the viewport's 0 to 1.
            glm::vec2 ndc = glm::vec2(clip) / clip.w;
            EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-4f);
            EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-4f);
            // The ray through the viewport point passes through the world point.
            CameraView::Ray ray = c.camera.viewportToRay(glm::vec2(v));
            glm::vec3 toPoint = world - ray.origin;
            // With a unit direction, the length of the cross product is the point's distance from
            // the ray's line. The dot product then rules out a point behind the ray's start.
            EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0.0f, 1e-3f);
            EXPECT_GT(glm::dot(toPoint, ray.direction), 0.0f);
            // Screen pixels are the viewport scaled by the picture's size.
            glm::vec3 screen = c.camera.worldToScreen(world);
            EXPECT_NEAR(screen.x, v.x * c.camera.pixelSize.x, 0.05f);
            EXPECT_NEAR(screen.y, v.y * c.camera.pixelSize.y, 0.05f);
        }
    }
}

TEST(CameraViewTest, KnownPlacesOnScreen) {
    CameraView camera; // at the origin looking along +Z, 60 degrees, 16:9
    // A point on the axis of view lies in the middle whatever its depth.
    EXPECT_NEAR(camera.worldToViewport({0, 0, 7}).x, 0.5f, 1e-6f);
    // +X is to the right, +Y up; a point at the edge of the vertical field of view is at the top.
    glm::vec3 top = camera.worldToViewport({0, std::tan(glm::radians(30.0f)) * 10, 10});
    EXPECT_NEAR(top.y, 1.0f, 1e-5f);
    EXPECT_GT(camera.worldToViewport({1, 0, 10}).x, 0.5f);
    EXPECT_LT(camera.worldToViewport({0, 0, -10}).z, 0.0f); // behind the camera
    // Turning right by 90 degrees looks along +X.
    camera.rotation = rotationAbout(90, {0, 1, 0});
    EXPECT_NEAR(glm::length(camera.forward() - glm::vec3(1, 0, 0)), 0.0f, 1e-6f);
    EXPECT_NEAR(camera.worldToViewport({10, 0, 0}).z, 10.0f, 1e-4f);
    // The middle of the picture in pixels has to give a ray straight along the view, now +X.
    CameraView::Ray ray = camera.screenToRay(camera.pixelSize * 0.5f);
    EXPECT_NEAR(glm::length(ray.direction - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    // Rays start on the near plane, not at the camera's own position.
    EXPECT_NEAR(ray.origin.x, camera.nearClip, 1e-5f);
}

TEST(WindowTest, ParsesSizeOptions) {
    EXPECT_EQ(Window::parseSize("720x1280"), glm::ivec2(720, 1280));
    EXPECT_EQ(Window::parseSize("1x1"), glm::ivec2(1, 1));
    // Covers a missing part on either side, zero and negative sizes, trailing text, a third number
    // and a size too large. "0x100" is a width of zero here, not a hexadecimal number.
    for (const char* bad :
         {"", "720", "720x", "x1280", "0x100", "-5x100", "720x1280x3", "12ax100", "99999x100"})
        EXPECT_FALSE(Window::parseSize(bad)) << bad;
}

TEST(MeshFactoryTest, PrimitivesAreClosedWoundAndSized) {
    struct Case {
        Primitive shape;
        // The corners of the box that encloses the shape in its own space.
        glm::vec3 min, max;
    };
    // Capsule and cylinder are 2 high and 1 wide. The plane measures 10 by 10 and lies flat at y =
    // 0, while the quad stands upright in x and y.
    const Case cases[] = {
        {Primitive::Box, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {Primitive::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {Primitive::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {Primitive::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {Primitive::Plane, {-5, 0, -5}, {5, 0, 5}},
        {Primitive::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        Mesh::Data data = MeshFactory::primitive(c.shape);
        // Fatal, as the loops below would pass without checking anything on an empty mesh.
        ASSERT_FALSE(data.indices.empty());
        ASSERT_EQ(data.indices.size() % 3, 0u);
        // Starts inside out, so the first vertex sets both corners.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const Mesh::Vertex& v : data.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        EXPECT_NEAR(glm::length(lo - c.min), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::length(hi - c.max), 0.0f, 1e-3f);
        // Counted and checked once at the end, so a shape wound the wrong way gives one failure
        // with a number instead of one for each triangle.
        int wrong = 0;
        for (size_t i = 0; i < data.indices.size(); i += 3) {
            // Has to come before the three lookups below, which would read past the end on a bad
            // index.
            for (int k = 0; k < 3; ++k)
                ASSERT_LT(data.indices[i + k], data.vertices.size());
            const auto& a = data.vertices[data.indices[i]];
            const auto& b = data.vertices[data.indices[i + 1]];
            const auto& d = data.vertices[data.indices[i + 2]];
            // Its length is twice the triangle's area. A triangle without area has no direction,
            // so it is passed over in the winding check.
            glm::vec3 g = glm::cross(b.position - a.position, d.position - a.position);
            // Counter-clockwise on screen seen from outside: in this left-handed space the edge
            // cross product points against the outward normal.
            if (glm::length(g) > 1e-9f && glm::dot(g, a.normal + b.normal + d.normal) >= 0.0f) ++wrong;
            // Normals point away from the centre on closed shapes.
            glm::vec3 centre = (a.position + b.position + d.position) / 3.0f;
            // The flat shapes pass through the origin, so a triangle's centre is at right angles
            // to its normal and the product below would be about 0. A centre at the origin itself
            // gives no direction either.
            if (c.shape != Primitive::Plane && c.shape != Primitive::Quad && glm::length(centre) > 1e-3f) {
                EXPECT_GT(glm::dot(centre, a.normal + b.normal + d.normal), 0.0f);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(ModelTest, ComposedModelsHangFromTheirPivots) {
    Model runner = MeshFactory::runner();
    std::vector<glm::mat4> parts = runner.partMatrices();
    auto origin = [&](const Model& m, const std::vector<glm::mat4>& p, const char* name) {
        int i = m.find(name);
        EXPECT_GE(i, 0) << name;
        return i >= 0 ? glm::vec3(p[static_cast<size_t>(i)][3]) : glm::vec3(0.0f);
    };
    EXPECT_NEAR(origin(runner, parts, "LeftFoot").y, 0.04f, 0.05f);
    EXPECT_NEAR(origin(runner, parts, "Head").y, 1.65f, 0.1f);
    EXPECT_LT(origin(runner, parts, "LeftForearm").x, 0.0f); // the runner's left is -X

    // Swinging the left shoulder forward moves the left forearm only.
    glm::vec3 left = origin(runner, parts, "LeftForearm"), right = origin(runner, parts, "RightForearm");
    runner.parts[static_cast<size_t>(runner.find("LeftShoulder"))].rotation = rotationAbout(-90, {1, 0, 0});
    parts = runner.partMatrices();
    EXPECT_GT(origin(runner, parts, "LeftForearm").z, left.z + 0.3f);
    EXPECT_NEAR(glm::length(origin(runner, parts, "RightForearm") - right), 0.0f, 1e-6f);

    for (const Model& m : {MeshFactory::bird(), MeshFactory::vehicle(), MeshFactory::ambulance()}) {
        EXPECT_GE(m.parts.size(), 6u);
        for (size_t i = 0; i < m.parts.size(); ++i)
            EXPECT_LT(m.parts[i].parent, static_cast<int>(i));
    }
    EXPECT_GE(MeshFactory::bird().find("LeftWing"), 0);
    EXPECT_GE(MeshFactory::vehicle().find("RearRightWheel"), 0);
    // The ambulance stands on its wheels, a van taller and longer than the car, its cross on the roof.
    const Model ambulance = MeshFactory::ambulance();
    const MeshData van = MeshFactory::merged(ambulance), car = MeshFactory::merged(MeshFactory::vehicle());
    auto bounds = [](const MeshData& d) {
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : d.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        return std::pair{lo, hi};
    };
    const auto [vanLow, vanHigh] = bounds(van);
    const auto [carLow, carHigh] = bounds(car);
    EXPECT_NEAR(vanLow.y, 0.0f, 0.01f);
    EXPECT_GT(vanHigh.y, carHigh.y + 0.8f);
    EXPECT_GT(vanHigh.z - vanLow.z, carHigh.z - carLow.z + 1.0f);
    const std::vector<glm::mat4> vanParts = ambulance.partMatrices();
    EXPECT_NEAR(origin(ambulance, vanParts, "RoofCrossUpright").y, vanHigh.y, 0.02f);
    EXPECT_EQ(MeshFactory::shape(MeshShape::Ambulance).indices.size(), van.indices.size());

    Model broken;
    broken.parts.push_back({"Child", 1});
    broken.parts.push_back({"Parent", -1});
    EXPECT_THROW(broken.partMatrices(), std::invalid_argument);
}

TEST(TextureTest, IconsAreNeitherBlankNorFull) {
    for (Texture::Icon icon :
         {Texture::Icon::Coin, Texture::Icon::Gem, Texture::Icon::Lock, Texture::Icon::Star,
          Texture::Icon::Arrow, Texture::Icon::Speaker, Texture::Icon::Gear, Texture::Icon::Play}) {
        std::vector<uint8_t> p = Texture::iconPixels(icon, 64);
        ASSERT_EQ(p.size(), 64u * 64u * 4u);
        double cover = 0;
        // Starts at byte 3 and steps by 4, so it adds up the alpha values; divided by the pixel
        // count they give the covered share of the picture.
        for (size_t i = 3; i < p.size(); i += 4)
            cover += p[i] / 255.0;
        cover /= 64.0 * 64.0;
        // A blank icon would give 0 and a filled square 1; the limits of 15 and 85 percent leave
        // room for any sensible shape between them.
        EXPECT_GT(cover, 0.15) << static_cast<int>(icon);
        EXPECT_LT(cover, 0.85) << static_cast<int>(icon);
        EXPECT_EQ(p[3], 0) << "corner should be clear for icon " << static_cast<int>(icon);
    }
}

// --- Drawing offscreen ---

class RenderTest : public ::testing::Test {
protected:
    // The pixel positions and rectangles in the tests below are worked out for this size, so
    // changing it means going through them again.
    static constexpr int kWidth = 160, kHeight = 120;

    // Runs once for the suite. The window comes first because the renderer draws with its GL
    // context. An exception is kept as text, so that each test can report it from SetUp.
    static void SetUpTestSuite() {
        try {
            window = std::make_unique<Window>(Window::Options{"renderer test", kWidth, kHeight, true, false});
            renderer = std::make_unique<Renderer>();
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    // The reverse of the making: the renderer's GL objects have to be released while the window
    // and its context still exist.
    static void TearDownTestSuite() {
        renderer.reset();
        window.reset();
    }
    void SetUp() override {
        // No GL here is a broken build machine, not a reason to skip.
        ASSERT_TRUE(renderer) << "cannot draw offscreen: " << failure;
        // A high-density display can give more pixels than were asked for, and then the index
        // arithmetic in pixel() would read the wrong places.
        ASSERT_EQ(window->drawableSize(), glm::ivec2(kWidth, kHeight));
        // Back to 4 before each test, since some of them leave the shared renderer at another
        // quality.
        renderer->setQuality(4);
    }

    static glm::ivec4 pixel(const std::vector<uint8_t>& rgba, int x, int y) {
        const uint8_t* p = &rgba[static_cast<size_t>(y * kWidth + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    static glm::ivec4 pixelAt(int x, int y) { return pixel(renderer->readPixels(), x, y); }
    static void begin(const glm::vec4& clear) { renderer->beginFrame({kWidth, kHeight}, clear); }
    // A frame on black looking straight down from 8 above a point (the origin), lit from the -X side, high.
    static void beginLookingDown(const glm::vec3& at = glm::vec3(0.0f)) {
        begin({0, 0, 0, 1});
        CameraView camera;
        camera.position = at + glm::vec3(0, 8, 0);
        camera.rotation = rotationAbout(90, {1, 0, 0});
        renderer->setCamera(camera);
        Renderer::Lights lights;
        lights.sun.direction = {1, -1, 0};
        lights.ambient = glm::vec3(0.2f);
        renderer->setLights(lights);
    }

    engine::Engine engine_; // for the log
    static inline std::unique_ptr<Window> window;
    static inline std::unique_ptr<Renderer> renderer;
    static inline std::string failure;
};

TEST_F(RenderTest, RedBoxInFrontOfTheCameraOnGrey) {
    // Covers drawing with and without shadows, which begin at quality 3; the lit colour has to
    // hold in both.
    for (int quality : {1, 3, 4}) {
        SCOPED_TRACE(quality);
        renderer->setQuality(quality);
        begin({0.5f, 0.5f, 0.5f, 1});
        renderer->setCamera(CameraView{});
        Renderer::Lights lights;
        lights.sun.direction = {0.2f, -0.3f, 1.0f}; // from behind the camera
        lights.ambient = glm::vec3(0.15f);
        renderer->setLights(lights);
        Material red;
        red.colour = {1, 0, 0, 1};
        // The scale acts before the move, so the box is 2 units wide around z = 5 and its front
        // face is at z = 4.
        renderer->drawPrimitive(Primitive::Box,
                                glm::scale(glm::translate(glm::mat4(1), {0, 0, 5}), glm::vec3(2)), red);
        renderer->endFrame();
        std::vector<uint8_t> image = renderer->readPixels();
        glm::ivec4 centre = pixel(image, kWidth / 2, kHeight / 2);
        // The lit front face, not the unlit inside of the back face.
        EXPECT_GT(centre.r, 150);
        EXPECT_LT(centre.g, 40);
        EXPECT_LT(centre.b, 40);
        // Opposite corners lie beyond the box and keep the clear colour: half of 255 is 127.5,
        // hence 128 with a little room.
        for (glm::ivec2 corner : {glm::ivec2(0, 0), glm::ivec2(kWidth - 1, kHeight - 1)}) {
            glm::ivec4 c = pixel(image, corner.x, corner.y);
            EXPECT_NEAR(c.r, 128, 2);
            EXPECT_NEAR(c.g, 128, 2);
            EXPECT_NEAR(c.b, 128, 2);
        }
        // Stays 1 at the shadowed qualities too, so drawing the box into the shadow map is not
        // counted as another mesh.
        EXPECT_EQ(renderer->stats().meshesDrawn, 1);
    }
}

TEST_F(RenderTest, ShadowsFromQualityThree) {
    // Looking straight down on a box above the ground, lit from the side (-X, high).
    auto groundBrightness = [&](int quality, glm::vec3 point) {
        renderer->setQuality(quality);
        beginLookingDown();
        Material white;
        renderer->drawPrimitive(Primitive::Plane, glm::mat4(1), white);
        renderer->drawPrimitive(Primitive::Box, glm::translate(glm::mat4(1), {0, 1, 0}), white);
        renderer->endFrame();
        glm::vec3 s = renderer->camera().worldToScreen(point);
        return pixelAt(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)).g;
    };
    const glm::vec3 inShadow(1.25f, 0, 0), inSun(-1.5f, 0, 0);
    const int shadowHigh = groundBrightness(4, inShadow), shadowMedium = groundBrightness(3, inShadow);
    const int sunHigh = groundBrightness(4, inSun), sunLow = groundBrightness(1, inSun);
    const int shadowLow = groundBrightness(1, inShadow);
    EXPECT_LT(shadowHigh, shadowLow / 2);
    EXPECT_LT(shadowMedium, shadowLow / 2);
    EXPECT_NEAR(sunHigh, sunLow, 3);
    EXPECT_FALSE(renderer->shadowsEnabled());
    EXPECT_EQ(renderer->particleFraction(), 0.5f);
}

TEST_F(RenderTest, OverlayRectanglesInPixelsFromTheTopLeft) {
    begin({0, 0, 1, 1});
    // Covers columns 10 to 39 and rows 20 to 34; the checks below look at its first and last
    // pixels and at those just outside.
    renderer->drawRect({10, 20, 30, 15}, {0, 1, 0, 1});
    renderer->drawRect({100, 80, 20, 20}, {1, 0, 0, 0.5f}); // half-transparent over blue
    // Limits drawing to columns below 80, so the white rectangle from 60 to 119 shows at 70 and
    // not at 90. The pop must follow, or the mesh after it would be clipped too.
    renderer->pushClip({0, 0, 80, 120});
    renderer->drawRect({60, 100, 60, 10}, {1, 1, 1, 1}); // only its left part shows
    renderer->popClip();
    // A game-filled mesh: one triangle in the lower left, and one with a bad index that is skipped.
    const Renderer::Vertex2D triangle[] = {
        {{0, 119}, {1, 1, 0, 1}}, {{30, 119}, {1, 1, 0, 1}}, {{0, 89}, {1, 1, 0, 1}}};
    // The second triangle names vertex 7 of 3. It has to be dropped and reported without taking
    // the valid first one with it.
    const uint32_t indices[] = {0, 1, 2, 0, 1, 7};
    Log::clear();
    renderer->drawMesh2D(triangle, indices);
    // Asked before the frame ends, so the report has to be made by the call itself.
    EXPECT_TRUE(Log::contains("drawMesh2D"));
    renderer->endFrame();
    std::vector<uint8_t> image = renderer->readPixels();
    EXPECT_EQ(pixel(image, 25, 27), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(pixel(image, 10, 20), glm::ivec4(0, 255, 0, 255));  // first pixel inside
    EXPECT_EQ(pixel(image, 39, 34), glm::ivec4(0, 255, 0, 255));  // last pixel inside
    EXPECT_EQ(pixel(image, 40, 27), glm::ivec4(0, 0, 255, 255));  // just right of it
    EXPECT_EQ(pixel(image, 25, 35), glm::ivec4(0, 0, 255, 255));  // just below it
    EXPECT_EQ(pixel(image, 25, 100), glm::ivec4(0, 0, 255, 255)); // mirrored place
    // Half red over full blue leaves about half of each.
    glm::ivec4 blended = pixel(image, 110, 90);
    EXPECT_NEAR(blended.r, 128, 2);
    EXPECT_NEAR(blended.b, 127, 2);
    EXPECT_EQ(pixel(image, 70, 105), glm::ivec4(255, 255, 255, 255));
    EXPECT_EQ(pixel(image, 90, 105), glm::ivec4(0, 0, 255, 255));
    // The long side runs from (0, 89) to (30, 119), so a pixel is inside when y is at least 89 +
    // x: 114 against 94 here, and 92 against 117 at the next place.
    EXPECT_EQ(pixel(image, 5, 114), glm::ivec4(255, 255, 0, 255));
    EXPECT_EQ(pixel(image, 28, 92), glm::ivec4(0, 0, 255, 255)); // beyond the triangle's long side
}

TEST_F(RenderTest, FillAmounts) {
    struct Case {
        Renderer::Fill fill;
        float amount;
        // The order is clockwise from the top left, and index q below follows the same order.
        std::array<bool, 4> filled; // top-left, top-right, bottom-right, bottom-left quarters
    };
    // The radial fill starts at the top and runs clockwise, so a quarter covers the top right
    // alone. Horizontal grows from the left and vertical from the bottom.
    const Case cases[] = {
        {Renderer::Fill::Radial360, 0.25f, {false, true, false, false}},
        {Renderer::Fill::Radial360, 0.5f, {false, true, true, false}},
        {Renderer::Fill::Radial360, 0.75f, {false, true, true, true}},
        {Renderer::Fill::Radial360, 1.0f, {true, true, true, true}},
        {Renderer::Fill::Horizontal, 0.5f, {true, false, false, true}},
        {Renderer::Fill::Vertical, 0.5f, {false, false, true, true}},
        {Renderer::Fill::Horizontal, 0.0f, {false, false, false, false}},
    };
    const Renderer::Rect r{20, 10, 80, 60};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.fill)) + " " + std::to_string(c.amount));
        begin({0, 0, 0, 1});
        // Without a texture the fill is plain white, so a pixel is either 255 or 0.
        renderer->drawImageFilled(r, nullptr, glm::vec4(1), c.fill, c.amount);
        renderer->endFrame();
        std::vector<uint8_t> image = renderer->readPixels();
        // The rectangle spans 20 to 100 by 10 to 70, which puts the middles of its quarters at 40
        // and 80 across and at 25 and 55 down.
        const glm::ivec2 quarters[4] = {{40, 25}, {80, 25}, {80, 55}, {40, 55}};
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(pixel(image, quarters[q].x, quarters[q].y).r,
                      c.filled[static_cast<size_t>(q)] ? 255 : 0)
                << q;
        EXPECT_EQ(pixel(image, 10, 5).r, 0); // outside the rectangle
    }
}

TEST_F(RenderTest, TextIsAlignedInItsRectangle) {
    const Renderer::Rect r{10, 10, 140, 100};
    struct Case {
        HAlign h;
        VAlign v;
        glm::vec2 expectedCentre;
    };
    // The centred row compares the middle of the text with (80, 60), the middle of the rectangle.
    // The other two are judged by the edges they should touch, so their centre is not read.
    const Case cases[] = {{HAlign::Centre, VAlign::Middle, {80, 60}},
                          {HAlign::Left, VAlign::Top, {0, 0}},
                          {HAlign::Right, VAlign::Bottom, {0, 0}}};
    for (const Case& c : cases) {
        begin({0, 0, 0, 1});
        TextStyle style;
        style.size = 20;
        style.hAlign = c.h;
        style.vAlign = c.v;
        renderer->drawText("Hello", r, style);
        renderer->endFrame();
        std::vector<uint8_t> image = renderer->readPixels();
        // Set so that the first bright pixel replaces both corners; if none is found, hi stays at
        // -1 and the assertion below says so.
        glm::ivec2 lo(kWidth, kHeight), hi(-1);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (pixel(image, x, y).r > 128) {
                    // Grows the box around pixels brighter than half, which leaves out the faint
                    // edges of the letters.
                    lo = glm::min(lo, glm::ivec2(x, y));
                    hi = glm::max(hi, glm::ivec2(x, y));
                }
        ASSERT_GE(hi.x, 0) << "no text drawn";
        // Whatever the alignment, no letter may leave the rectangle, which ends before column 150
        // and row 110.
        EXPECT_GE(lo.x, 10);
        EXPECT_GE(lo.y, 10);
        EXPECT_LT(hi.x, 150);
        EXPECT_LT(hi.y, 110);
        EXPECT_GT(hi.x - lo.x, 30); // five letters of 20 pixels
        if (c.h == HAlign::Centre) {
            // The middle of the visible letters is measured, not that of the line of text, so a
            // few pixels of difference are allowed.
            EXPECT_NEAR((lo.x + hi.x) * 0.5f, c.expectedCentre.x, 3.0f);
            EXPECT_NEAR((lo.y + hi.y) * 0.5f, c.expectedCentre.y, 4.0f);
        } else if (c.h == HAlign::Left) {
            EXPECT_LE(lo.x, 13);
            EXPECT_LE(lo.y, 18);
        } else {
            EXPECT_GE(hi.x, 143);
            EXPECT_GE(hi.y, 98);
        }
    }
}

TEST_F(RenderTest, BlendedThingsFollowSortingOrderAndFaceTheCamera) {
    begin({0, 0, 0, 1});
    renderer->setCamera(CameraView{});
    const glm::mat4 at = glm::translate(glm::mat4(1), {0, 0, 4});
    // Drawn first but with the higher sorting order: on top.
    renderer->drawSprite(nullptr, at, {1, 1}, {1, 0, 0, 1}, 2);
    // Both sprites lie in the same plane, so only the sorting order can decide. Red reaches 0.5
    // from the middle and green 1, so 0.75 to the side must still show green.
    renderer->drawSprite(nullptr, at, {2, 2}, {0, 1, 0, 1}, 1);
    // A line across the lower part of the picture and a particle in the upper left.
    const Renderer::LinePoint line[] = {{{-3, -1.2f, 5}, {0, 0, 1, 1}, 0.3f},
                                        {{3, -1.2f, 5}, {0, 0, 1, 1}, 0.3f}};
    renderer->drawLine(line);
    const Renderer::Billboard dot[] = {{{-2.5f, 1.2f, 5}, {1, 1, 0, 1}, 0.8f}};
    renderer->drawBillboards(dot);
    TextStyle block;
    block.size = 0.8f;
    block.colour = {1, 0, 1, 1};
    block.hAlign = HAlign::Centre;
    block.vAlign = VAlign::Middle;
    renderer->drawText3D("\xE2\x96\x88", glm::translate(glm::mat4(1), {2.2f, 1.2f, 5}),
                         block); // a full block
    renderer->endFrame();
    std::vector<uint8_t> image = renderer->readPixels();
    // Finds the pixel where a world point was drawn, turning the upward screen y into a row
    // counted from the top.
    auto at2 = [&](glm::vec3 world) {
        glm::vec3 s = renderer->camera().worldToScreen(world);
        return pixel(image, static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    };
    EXPECT_EQ(at2({0, 0, 4}), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(at2({0.75f, 0, 4}), glm::ivec4(0, 255, 0, 255));
    // Limits instead of exact values from here on, as lines, particles and text may be softened or
    // blended with the black behind them.
    EXPECT_GT(at2({2.5f, -1.2f, 5}).b, 200);
    glm::ivec4 particle = at2({-2.5f, 1.2f, 5});
    EXPECT_GT(particle.r, 150);
    EXPECT_GT(particle.g, 150);
    glm::ivec4 text = at2({2.2f, 1.2f, 5});
    EXPECT_GT(text.r, 200);
    EXPECT_LT(text.g, 60);
    EXPECT_GT(text.b, 200);
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheFrame) {
    begin({0, 0, 0, 1});
    renderer->drawRect({0, 0, 4, 4}, {1, 0.5f, 0, 1});
    renderer->endFrame();
    const std::string path = (std::filesystem::temp_directory_path() / "parkour_renderer_test.png").string();
    // Fatal, since the reading below needs the file.
    ASSERT_TRUE(renderer->saveScreenshotPNG(path));
    int w = 0, h = 0, channels = 0;
    // Asks for four channels whatever the file holds, so that the steps of 4 used below are right.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(data, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_EQ(data[0], 255); // the file's first pixel is the top-left one
    EXPECT_NEAR(data[1], 128, 1);
    // The first pixel of the last row. The orange square is at the top, so a file written upside
    // down would show it here.
    EXPECT_EQ(data[(static_cast<size_t>(h - 1) * w) * 4], 0);
    stbi_image_free(data);
    std::filesystem::remove(path);

    Log::clear();
    // A folder that is not there must give false and a log entry naming the path, not an
    // exception.
    EXPECT_FALSE(renderer->saveScreenshotPNG("/nonexistent-folder/shot.png"));
    EXPECT_TRUE(Log::contains("/nonexistent-folder/shot.png"));
}

TEST_F(RenderTest, CloseRequestReachesTheWindowAndTheCallback) {
    // The event goes through SDL's own queue, as a real click on the close button does. Polling
    // has to remember it in the window and still hand it to the callback.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    int seen = 0;
    window->pollEvents([&](const SDL_Event& e) { seen += e.type == SDL_QUIT; });
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(window->quitRequested());
}

TEST_F(RenderTest, PointLightsLightWhatTheyReachInEveryMeshProgram) {
    // Looking down on a row of tiles: plain, textured and unlit, with only a point light over the left
    // ones and one far away.
    CameraView camera;
    camera.position = {0, 10, 0};
    camera.rotation = rotationAbout(90, {1, 0, 0});
    Renderer::Lights lights;
    // With no sun and no ambient light, what shows on the lit tiles comes from the point lights
    // alone.
    lights.sunEnabled = false;
    lights.ambient = glm::vec3(0.0f);
    // The tile at -2 is about 1.8 units from this light and the one at 2 about 5.2. The second
    // light is some 40 units away, and its red would show if it were not limited in reach.
    lights.points.push_back({{-3, 1.5f, 0}, {1, 1, 1}, 4.0f, 1.0f});
    lights.points.push_back({{0, 1.5f, 40}, {1, 0, 0}, 2.0f, 1.0f});
    auto texture = std::make_shared<const Texture>(Texture::solid({1, 1, 0, 1}));
    auto tileAt = [&](float x) {
        // The plane is 10 units wide, so 0.09 makes tiles of 0.9 that do not touch when they stand
        // one unit apart.
        return glm::scale(glm::translate(glm::mat4(1), {x, 0, 0}), {0.09f, 1, 0.09f});
    };
    for (int quality : {1, 4}) {
        SCOPED_TRACE(quality);
        renderer->setQuality(quality);
        begin({0, 0, 0, 1});
        renderer->setCamera(camera);
        renderer->setLights(lights);
        // The three materials differ in texture and lighting, so that each kind of mesh drawing is
        // tried with point lights.
        Material plain, textured, unlit;
        textured.texture = texture;
        unlit.lit = false;
        unlit.colour = {0, 0, 1, 1};
        renderer->drawPrimitive(Primitive::Plane, tileAt(-3), plain);
        renderer->drawPrimitive(Primitive::Plane, tileAt(-2), textured);
        renderer->drawPrimitive(Primitive::Plane, tileAt(2), plain);
        renderer->drawPrimitive(Primitive::Plane, tileAt(3), unlit);
        renderer->endFrame();
        auto at = [&](float x) {
            const glm::vec3 s = renderer->camera().worldToScreen({x, 0, 0});
            return pixelAt(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
        };
        EXPECT_GT(at(-3).g, 150) << "under the light";
        const glm::ivec4 yellow = at(-2);
        // The yellow texture multiplies the white light: red and green come through and blue stays
        // dark.
        EXPECT_GT(yellow.r, 60);
        EXPECT_GT(yellow.g, 60);
        EXPECT_LT(yellow.b, 10);
        EXPECT_LT(at(2).g, 5) << "out of every light's reach";
        // An unlit material shows its own colour exactly, untouched by the darkness around it.
        EXPECT_EQ(at(3), glm::ivec4(0, 0, 255, 255)) << "unlit";
    }
}

TEST_F(RenderTest, ACameraThatClearsDepthDrawsOverTheEarlierOnes) {
    // The same two boxes with and without the clearing, so the difference can only come from that
    // argument.
    for (bool clearDepth : {false, true}) {
        SCOPED_TRACE(clearDepth);
        begin({0.5f, 0.5f, 0.5f, 1});
        renderer->setCamera(CameraView{});
        Material red, green;
        // Unlit, so the colours can be compared exactly.
        red.lit = green.lit = false;
        red.colour = {1, 0, 0, 1};
        green.colour = {0, 1, 0, 1};
        renderer->drawPrimitive(Primitive::Box, glm::translate(glm::mat4(1), {0, 0, 3}), red);
        // The red box at depth 3 hides the green one at 6 as long as its depths are kept. Once
        // they are cleared, the green box is drawn over it.
        renderer->setCamera(CameraView{}, clearDepth);
        renderer->drawPrimitive(Primitive::Box, glm::translate(glm::mat4(1), {0, 0, 6}), green);
        renderer->endFrame();
        const std::vector<uint8_t> image = renderer->readPixels();
        EXPECT_EQ(pixel(image, kWidth / 2, kHeight / 2),
                  clearDepth ? glm::ivec4(0, 255, 0, 255) : glm::ivec4(255, 0, 0, 255));
        // Clearing the depth must leave the colours drawn so far, the background among them.
        EXPECT_EQ(pixel(image, 0, 0), glm::ivec4(128, 128, 128, 255));
    }
}

TEST_F(RenderTest, ShadowMapForgetsWhereCastersWereAndIsKeptWhenNothingMoved) {
    auto frame = [&](float boxX) {
        beginLookingDown();
        Material ground, white;
        ground.castsShadows = false; // else the ground's own part of the map covers everything
        renderer->drawPrimitive(Primitive::Plane, glm::scale(glm::mat4(1), {2, 1, 2}), ground);
        renderer->drawPrimitive(Primitive::Box, glm::translate(glm::mat4(1), {boxX, 1, 0}), white);
        renderer->endFrame();
        return renderer->readPixels();
    };
    // A fresh shadow map (made anew at another quality) against one the box moved across.
    renderer->setQuality(3);
    frame(0);
    renderer->setQuality(4);
    const std::vector<uint8_t> fresh = frame(3);
    frame(-3);
    const std::vector<uint8_t> moved = frame(3);
    EXPECT_TRUE(fresh == moved) << "the shadow of the box where it was is left in the map";
    // Nothing moved: the map is kept, which leaves the picture as it was.
    const int draws = renderer->stats().drawCalls;
    EXPECT_TRUE(frame(3) == moved);
    EXPECT_EQ(renderer->stats().drawCalls, draws - 1) << "the box's shadow is not drawn again";
}

// The still casters' depths are drawn once into a kept map, and each frame's map is a copy of it with the
// moving casters drawn over it: against frames whose casters are all drawn afresh (after a frame without
// them, nothing is still), a box moving by a still one casts its shadow where it is and nowhere else; the
// kept map is drawn again when a still caster moves, and when the camera moves far enough for the
// frame's map to leave it.
TEST_F(RenderTest, KeptShadowMapHoldsStillCastersAndMovingOnesAreDrawnOverIt) {
    const glm::vec3 far(0, 0, 50); // a second place as the first, across the sunlight, beyond the kept map
    auto frame = [&](const glm::vec3& camera, std::optional<float> movingX, float stillX) {
        beginLookingDown(camera);
        Material ground, white;
        ground.castsShadows = false;
        for (const glm::vec3& at : {glm::vec3(0.0f), far}) {
            renderer->drawPrimitive(Primitive::Plane,
                                    glm::translate(glm::mat4(1), at) * glm::scale(glm::mat4(1), {5, 1, 5}),
                                    ground);
            if (movingX)
                renderer->drawPrimitive(Primitive::Box,
                                        glm::translate(glm::mat4(1), at + glm::vec3(*movingX, 1, 1)), white);
            renderer->drawPrimitive(Primitive::Box,
                                    glm::translate(glm::mat4(1), at + glm::vec3(stillX, 1, -1.5f)), white);
        }
        renderer->endFrame();
        return renderer->readPixels();
    };
    auto afresh = [&](const glm::vec3& camera, float movingX, float stillX) {
        frame(camera, std::nullopt, stillX + 5.0f);
        return frame(camera, movingX, stillX);
    };
    const glm::vec3 here(0.0f);
    const std::vector<uint8_t> start = afresh(here, -2.0f, 0.0f), end = afresh(here, 2.0f, 0.0f),
                               stillMoved = afresh(here, 2.5f, -1.0f), there = afresh(far, 2.5f, -1.0f);
    ASSERT_FALSE(start == end);
    std::vector<uint8_t> image;
    for (int i = 0; i <= 20; ++i) {
        image = frame(here, -2.0f + 0.2f * static_cast<float>(i), 0.0f);
        if (i == 0) {
            EXPECT_TRUE(image == start);
        }
    }
    EXPECT_GT(renderer->stats().castersKept, 0) << "the still boxes are not drawn from the kept map";
    EXPECT_EQ(renderer->stats().keptShadowsDrawn, 0);
    EXPECT_TRUE(image == end) << "the moving box's shadow is not where it is, or left where it was";
    // A still box moves: the kept map is drawn again without it where it was.
    EXPECT_TRUE(frame(here, 2.5f, -1.0f) == stillMoved);
    EXPECT_EQ(renderer->stats().keptShadowsDrawn, 1);
    EXPECT_TRUE(frame(here, 2.5f, -1.0f) == stillMoved);
    EXPECT_EQ(renderer->stats().keptShadowsDrawn, 0);
    // The camera moves to the second place, where the kept map reaches not.
    EXPECT_TRUE(frame(far, 2.5f, -1.0f) == there);
    EXPECT_EQ(renderer->stats().keptShadowsDrawn, 1);
}

// The lit programs look the shadows up in a map as large as the kept one, but only the frame's part of it
// holds shadows: beyond it (here beyond 44 ahead of the camera, where the kept map still reaches) the
// ground is in the sun, while a box's shadow within it darkens the ground. The box hangs high above the
// view, under the sun, the only caster, drawn still for enough frames to be drawn from the kept map.
TEST_F(RenderTest, ShadowsEndWhereTheFramesMapEnds) {
    auto frame = [&](std::optional<float> boxAhead, float groundAhead) {
        std::vector<uint8_t> image;
        for (int i = 0; i < 12; ++i) {
            begin({0, 0, 0, 1});
            CameraView camera;
            camera.position = {0, 3, 0};
            renderer->setCamera(camera);
            Renderer::Lights lights;
            lights.sun.direction = {0.01f, -1, 0.05f};
            lights.ambient = glm::vec3(0.2f);
            renderer->setLights(lights);
            Material ground, white;
            ground.castsShadows = false;
            renderer->drawPrimitive(
                Primitive::Plane,
                glm::translate(glm::mat4(1), {0, 0, 30}) * glm::scale(glm::mat4(1), {3, 1, 4}), ground);
            if (boxAhead)
                renderer->drawPrimitive(Primitive::Box,
                                        glm::translate(glm::mat4(1), {0, 40, *boxAhead - 2.0f}) *
                                            glm::scale(glm::mat4(1), {4, 1, 4}),
                                        white);
            renderer->endFrame();
            image = renderer->readPixels();
        }
        if (boxAhead) {
            EXPECT_EQ(renderer->stats().castersKept, 1) << "the box is not drawn from the kept map";
        }
        const glm::vec3 s = renderer->camera().worldToScreen({0, 0, groundAhead});
        return pixel(image, static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)).g;
    };
    for (float ahead : {30.0f, 47.0f}) {
        SCOPED_TRACE(ahead);
        const int sunlit = frame(std::nullopt, ahead), under = frame(ahead, ahead);
        EXPECT_GT(sunlit, 100);
        if (ahead < 44.0f) {
            EXPECT_LT(under, sunlit / 2) << "no shadow within the frame's map";
        } else {
            EXPECT_NEAR(under, sunlit, 2) << "a shadow beyond the frame's map";
        }
    }
}

// What the overlay covers opaquely is left out beneath it (the 3D world, earlier shapes, the cut middle of
// a dimming rectangle), without changing the picture: against the same frame drawn with colours a hair
// short of opaque, which covers nothing, no channel differs by more than that hair.
TEST_F(RenderTest, WhatTheOverlayCoversIsLeftOutWithoutChangingThePicture) {
    const Texture panel = Texture::roundedRect(34, 34, 16);
    // Draws a scene with an overlay whose large shapes share the given alpha. At 1 they may count
    // as covering; just below 1 they may not, while looking almost the same.
    auto frame = [&](float alpha, bool fullScreen) {
        begin({0.3f, 0.5f, 0.7f, 1});
        CameraView camera;
        camera.position = {0, 3, -6};
        camera.rotation = rotationAbout(20, {1, 0, 0});
        renderer->setCamera(camera);
        renderer->setLights(Renderer::Lights{});
        Material ground, red;
        ground.colour = {0.4f, 0.7f, 0.3f, 1};
        red.colour = {1, 0, 0, 1};
        renderer->drawPrimitive(Primitive::Plane, glm::scale(glm::mat4(1), {3, 1, 3}), ground);
        renderer->drawPrimitive(Primitive::Box, glm::translate(glm::mat4(1), {0, 0.5f, 0}), red);
        renderer->drawRect({25, 25, 10, 10}, {1, 0, 1, 0.7f});        // under the green one, whole
        renderer->drawRect({0, 0, kWidth, kHeight}, {0, 0, 0, 0.5f}); // the dimming behind a dialogue
        // Covers columns 20 to 79 and rows 20 to 59, so the magenta square before it lies wholly
        // beneath.
        renderer->drawRect({20, 20, 60, 40}, {0, 1, 0, alpha});
        renderer->pushClip({0, 0, 100, kHeight});
        // Its edges lie between pixels: a covered area rounded outwards would leave out something
        // that still shows at the rim.
        renderer->drawRect({90.5f, 10.25f, 40, 30}, {0, 0, 1, alpha}); // cut by the clip
        renderer->popClip();
        // The rounded corners let what is behind them show, so the panel as a whole must not be
        // taken for a covering rectangle.
        renderer->drawImageSliced({30, 70, 90, 40}, &panel, 16, {0.8f, 0.2f, 0.2f, alpha});
        TextStyle style;
        style.size = 14;
        renderer->drawText("Hi", {40, 75, 60, 20}, style);
        renderer->drawRect({40, 30, 10, 10}, {1, 1, 0, 1});
        if (fullScreen) renderer->drawRect({0, 0, kWidth, kHeight}, {0.1f, 0.2f, 0.3f, alpha});
        renderer->endFrame();
        return renderer->readPixels();
    };
    for (bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen);
        // An alpha of 0.999 lets through at most 0.001 * 255, about a quarter of one step, so a
        // difference of 1 can only be rounding.
        const std::vector<uint8_t> reference = frame(0.999f, fullScreen);
        const std::vector<uint8_t> covered = frame(1.0f, fullScreen);
        // Read straight after the covered frame, since the numbers describe the latest one. The
        // two meshes are the ground and the box.
        EXPECT_EQ(renderer->stats().meshesDrawn, fullScreen ? 0 : 2) << "a world covered whole is not drawn";
        int worst = 0;
        for (size_t i = 0; i < covered.size(); ++i)
            worst = std::max(worst, std::abs(covered[i] - reference[i]));
        EXPECT_LE(worst, 1);
        if (fullScreen) {
            const glm::ivec4 c = pixel(covered, 50, 50);
            // The last rectangle's colour: 0.2 * 255 is 51 and 0.3 * 255 is 76.5. It hides the
            // green one that shows here in the other case.
            EXPECT_NEAR(c.g, 51, 1);
            EXPECT_NEAR(c.b, 77, 1);
        } else {
            EXPECT_EQ(pixel(covered, 50, 50), glm::ivec4(0, 255, 0, 255));
            // The small yellow square was drawn after the green one and must stay, though it lies
            // inside the covered area.
            EXPECT_EQ(pixel(covered, 45, 35), glm::ivec4(255, 255, 0, 255));
        }
    }
}

// A floor's depths in the shadow map darken nothing when everything drawn stands on it, or reaches below
// its top only where the floor hides it or the sunlight on its way there passes beside the floor: it is
// left out of the map, and the picture is the one drawn with it, against the same shapes drawn as
// meshes of the game's own, which always cast. A floor that has something below it in the light casts.
TEST_F(RenderTest, FloorsThatCouldDarkenNothingAreLeftOutOfTheShadowMap) {
    const Mesh ownBox(MeshFactory::primitive(Primitive::Box)),
        ownPlane(MeshFactory::primitive(Primitive::Plane));
    struct Shape {
        Primitive primitive;
        glm::vec3 position, size;
    };
    const struct Case {
        const char* name;
        glm::vec3 camera;
        float pitch;
        std::vector<Shape> shapes; // the first is the floor
        int leftOut;
    } cases[] = {
        {"boxes on a solid floor, one sunk into it",
         {0, 6, -7},
         40,
         {{Primitive::Box, {0, -0.5f, 0}, {12, 1, 12}},
          {Primitive::Box, {0, 0.5f, 0}, {1, 1, 1}},
          {Primitive::Box, {2, 0.3f, 1}, {1, 1.2f, 1}}},
         1},
        {"a pedestal through a flat floor seen from above",
         {0, 6, -7},
         40,
         {{Primitive::Plane, {0, 0, 0}, {12, 1, 12}}, {Primitive::Box, {0, 0.25f, 0}, {2, 1, 2}}},
         1},
        {"the same floor seen from below",
         {0, -3, -7},
         -25,
         {{Primitive::Plane, {0, 0, 0}, {12, 1, 12}}, {Primitive::Box, {0, 0.25f, 0}, {2, 1, 2}}},
         0},
        {"a raised track over lower ground",
         {0, 6, -7},
         40,
         {{Primitive::Box, {0, 1, 0}, {2, 2, 12}}, {Primitive::Box, {0, -0.5f, 0}, {12, 1, 12}}},
         1}, // the ground under it all, not the track
        {"a post through a solid floor and out below it, seen from above",
         {0, 6, -7},
         40,
         {{Primitive::Box, {0, -0.5f, 0}, {12, 1, 12}}, {Primitive::Box, {2, 0, 2}, {0.4f, 3, 0.4f}}},
         1},
        {"a floor with a wall beside it reaching lower, out of each other's light",
         {0, 6, -7},
         40,
         {{Primitive::Box, {0, -0.5f, 0}, {6, 1, 6}}, {Primitive::Box, {4.5f, 0.5f, 0}, {1, 3, 6}}},
         2},
    };
    Renderer::Lights lights;
    lights.sun.direction = {0.6f, -1, 0.3f};
    lights.ambient = glm::vec3(0.2f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = [&](bool own) {
            begin({0, 0, 0, 1});
            CameraView camera;
            camera.position = c.camera;
            camera.rotation = rotationAbout(c.pitch, {1, 0, 0});
            renderer->setCamera(camera);
            renderer->setLights(lights);
            Material white;
            for (const Shape& shape : c.shapes) {
                const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1), shape.position), shape.size);
                if (own)
                    renderer->drawMesh(shape.primitive == Primitive::Box ? ownBox : ownPlane, m, white);
                else
                    renderer->drawPrimitive(shape.primitive, m, white);
            }
            renderer->endFrame();
            return renderer->readPixels();
        };
        const std::vector<uint8_t> reference = frame(true);
        EXPECT_EQ(renderer->stats().castersLeftOut, 0);
        const std::vector<uint8_t> picture = frame(false);
        EXPECT_EQ(renderer->stats().castersLeftOut, c.leftOut);
        int worst = 0;
        for (size_t i = 0; i < picture.size(); ++i)
            worst = std::max(worst, std::abs(picture[i] - reference[i]));
        EXPECT_LE(worst, 1);
    }
}

// A caster out of the camera's view whose shadow falls out of view too is left out of the shadow map,
// which leaves the picture as it is without it; one whose shadow falls in view casts it. Looking
// straight down on the ground, lit from the -X side.
TEST_F(RenderTest, CastersWhoseShadowFallsOutOfViewAreLeftOut) {
    auto frame = [&](const glm::vec3* box) {
        beginLookingDown();
        Material ground, white;
        ground.castsShadows = false;
        renderer->drawPrimitive(Primitive::Plane, glm::scale(glm::mat4(1), {4, 1, 4}), ground);
        renderer->drawPrimitive(Primitive::Box, glm::translate(glm::mat4(1), {-2, 0.5f, -2}), white);
        if (box) renderer->drawPrimitive(Primitive::Box, glm::translate(glm::mat4(1), *box), white);
        renderer->endFrame();
        return renderer->readPixels();
    };
    const std::vector<uint8_t> without = frame(nullptr);
    const glm::vec3 away(7, 6, 0), sunward(-7, 7, 0); // both beside the view, high up
    EXPECT_TRUE(frame(&away) == without);
    EXPECT_EQ(renderer->stats().castersLeftOut, 1);
    EXPECT_EQ(renderer->stats().meshesCulled, 1);
    const std::vector<uint8_t> shadowed = frame(&sunward);
    EXPECT_EQ(renderer->stats().castersLeftOut, 0);
    // Its shadow reaches the ground about the middle.
    const glm::vec3 s = renderer->camera().worldToScreen({0, 0, 0});
    const int x = static_cast<int>(s.x), y = kHeight - 1 - static_cast<int>(s.y);
    EXPECT_LT(pixel(shadowed, x, y).g, pixel(without, x, y).g / 2);
}

// A renderer that keeps its frames draws again only what changed, and its pictures are those of one that
// draws every frame whole: a box moving (its shadow with it), a box out of view whose shadow moves in
// view, a label and a panel changing, frames where nothing changed, and the view turning.
TEST_F(RenderTest, KeptFramesShowWhatWholeFramesShow) {
    Renderer keeping;
    keeping.setKeepFrames(true);
    keeping.setQuality(4);
    struct Frame {
        float boxX, overheadX;
        const char* label;
        float panelAlpha;
        float cameraYaw;
    };
    const Frame frames[] = {{0, 0, "one", 1, 0},      {0, 0, "one", 1, 0},     {0, 0, "one", 1, 0},
                            {1, 0, "one", 1, 0},      {1, 0, "two", 1, 0},     {1, 0, "two", 0.5f, 0},
                            {1, 0, "two", 0.5f, 0},   {1, -2, "two", 0.5f, 0}, {1, -2, "two", 0.5f, 10},
                            {-1, -2, "two", 0.5f, 10}};
    auto draw = [&](Renderer& r, const Frame& f) {
        r.beginFrame({kWidth, kHeight}, {0.4f, 0.6f, 0.9f, 1});
        CameraView camera;
        camera.position = {0, 4, -7};
        camera.rotation = rotationAbout(f.cameraYaw, {0, 1, 0}) * rotationAbout(30, {1, 0, 0});
        r.setCamera(camera);
        Renderer::Lights lights;
        lights.sun.direction = {0.5f, -1, 0.4f};
        r.setLights(lights);
        Material ground, box, glass;
        ground.colour = {0.5f, 0.8f, 0.4f, 1};
        box.colour = {1, 0.2f, 0.2f, 1};
        glass.colour = {0.2f, 0.2f, 1, 0.5f};
        r.drawPrimitive(Primitive::Plane, glm::scale(glm::mat4(1), {8, 1, 8}), ground);
        r.drawPrimitive(Primitive::Box, glm::translate(glm::mat4(1), {f.boxX, 0.5f, 0}), box);
        r.drawPrimitive(Primitive::Box, glm::translate(glm::mat4(1), {f.overheadX, 9, -1}),
                        box); // above the view
        r.drawPrimitive(Primitive::Sphere, glm::translate(glm::mat4(1), {-2, 1, 2}), glass);
        r.drawRect({10, 10, 50, 20}, {0.1f, 0.1f, 0.1f, f.panelAlpha});
        TextStyle style;
        style.size = 14;
        r.drawText(f.label, {12, 12, 46, 16}, style);
        r.endFrame();
        return r.readPixels();
    };
    draw(*renderer, frames[0]); // both have made their pictures of the labels and shapes
    int redrawn = 0;
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(i);
        const std::vector<uint8_t> picture = draw(keeping, frames[i]);
        redrawn = keeping.stats().pixelsRedrawn;
        const std::vector<uint8_t> whole = draw(*renderer, frames[i]);
        int worst = 0;
        for (size_t k = 0; k < picture.size(); ++k)
            worst = std::max(worst, std::abs(picture[k] - whole[k]));
        EXPECT_LE(worst, 1);
        if (i == 2 || i == 6) {
            EXPECT_EQ(redrawn, 0) << "nothing changed";
        }
        if (i == 4) {
            EXPECT_GT(redrawn, 0);
            EXPECT_LT(redrawn, kWidth * kHeight / 4) << "only the label's pixels";
        }
    }
}

TEST_F(RenderTest, RegisteredPicturesAreMadeInTheLibraryThatIsAskedForThem) {
    // Registers a function that makes the picture, not the picture itself. Four by two pixels,
    // white and opaque except for the clear first one; unequal sides would show a swap of width
    // and height.
    SpriteLibrary::registerPicture("test-chequer", [] {
        Picture p{4, 2, std::vector<uint8_t>(4 * 2 * 4, 255)};
        p.rgba[3] = 0;
        return p;
    });
    SpriteLibrary::registerPicture("test-empty", [] { return Picture{}; });
    // Known by name before a library exists, so the register does not belong to one library.
    EXPECT_TRUE(SpriteLibrary::known("test-chequer"));
    SpriteLibrary library;
    const Texture* t = library.get("test-chequer");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(glm::ivec2(t->width(), t->height()), glm::ivec2(4, 2));
    // The same pointer again: the picture is kept after the first request and not made anew.
    EXPECT_EQ(library.get("test-chequer"), t);
    Log::clear();
    EXPECT_EQ(library.get("test-empty"), nullptr);
    // Asked a second time to see that the failure is remembered; the two messages counted below
    // must not grow with each request.
    EXPECT_EQ(library.get("test-empty"), nullptr);
    EXPECT_EQ(Log::count("test-empty"), 2) << "made empty, then no picture: each said once";
}

} // namespace

TEST_F(RenderTest, InterfaceMeshesAddTheirLightAndShowTheirPicture) {
    begin({0, 0, 1, 1});
    // Builds a square from its upper left corner, going round clockwise on screen. The texture's v
    // is 1 along the upper edge and 0 along the lower, since v grows upwards while screen y grows
    // downwards.
    auto quad = [](float x, float y, float s, glm::vec4 colour) {
        return std::vector<Renderer::Vertex2D>{{{x, y}, colour, {0, 1}},
                                               {{x + s, y}, colour, {1, 1}},
                                               {{x + s, y + s}, colour, {1, 0}},
                                               {{x, y + s}, colour, {0, 0}}};
    };
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    // Red added to the blue beneath gives magenta; blended at full alpha it would hide the blue.
    renderer->drawMesh2D(quad(10, 10, 30, {1, 0, 0, 1}), indices, nullptr, Renderer::Blend::Additive);
    // The same red with the default blending, to compare with the additive one beside it.
    renderer->drawMesh2D(quad(50, 10, 30, {1, 0, 0, 1}), indices);
    // A picture on a mesh follows its texture coordinates: a checker board shows both of its colours.
    const auto checker = renderer->pictures().get("checker");
    // Fatal, because the square drawn without its picture would be plain white and the last check
    // would then mislead.
    ASSERT_TRUE(checker);
    renderer->drawMesh2D(quad(90, 10, 60, {1, 1, 1, 1}), indices, checker.get());
    renderer->endFrame();
    const std::vector<uint8_t> image = renderer->readPixels();
    EXPECT_EQ(pixel(image, 25, 25), glm::ivec4(255, 0, 255, 255));
    EXPECT_EQ(pixel(image, 65, 25), glm::ivec4(255, 0, 0, 255));
    // Dividing by 32 sorts the green values into 8 bands, so slight differences from filtering do
    // not pass for a second colour.
    std::set<int> shades;
    // Walks along row 40 inside the square, which spans columns 90 to 149, keeping clear of its
    // edges.
    for (int x = 92; x < 148; x += 3)
        shades.insert(pixel(image, x, 40).g / 32);
    EXPECT_GE(shades.size(), 2u);
}
