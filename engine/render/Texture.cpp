#include "engine/render/Texture.h"

#include "engine/platform/GL.h"
#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <stb_image.h>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

using Pixels = std::vector<uint8_t>;

// Rounds to nearest, so 0.5 becomes 128 (127.5 rounded up); the clamp keeps the cast within
// 0..255.
uint8_t byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Fills a picture from a coverage function (0..1 for each pixel centre) in one colour. Transparent
// pixels keep the colour, so filtering does not darken the edges.
Pixels paint(int width, int height, const glm::vec4& colour,
             const std::function<float(float, float)>& coverage) {
    Pixels out(static_cast<size_t>(width * height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &out[static_cast<size_t>(y * width + x) * 4];
            // The half-pixel offset samples at the pixel's centre, which keeps symmetric shapes
            // symmetric in the picture.
            float a = coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            p[0] = byte(colour.r);
            p[1] = byte(colour.g);
            p[2] = byte(colour.b);
            p[3] = byte(colour.a * a);
        }
    return out;
}

// Coverage of a pixel from a signed distance (negative inside) measured in pixels.
float cover(float distance) {
    // The edge is a ramp one pixel wide: a centre half a pixel inside gives 1, on the outline 0.5,
    // half a pixel outside 0.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Signed distance to a box centred on the origin; `half` includes the rounding. abs() folds the
// four quadrants into one, and q is measured from the centre of the corner's arc. With half 10,
// radius 2 and p (10, 0), q is (2, -8) and the result is 2 + 0 - 2 = 0, on the edge.
float roundedBox(glm::vec2 p, glm::vec2 half, float radius) {
    glm::vec2 q = glm::abs(p) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Signed distance to a closed outline of either winding. d holds the smallest squared distance to
// an edge, so one square root at the end is enough; s changes sign at each edge crossed by a
// horizontal ray from p, so an odd number of crossings means inside. Neighbouring vertices must
// differ, because the edge's squared length is a divisor.
float polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        glm::vec2 e = v[j] - v[i];
        glm::vec2 w = p - v[i];
        // Offset from p's nearest point on the edge; the clamp stops at the end points, v[i] at 0
        // and v[j] at 1.
        glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // One end is compared with >= and the other with <, so a ray passing exactly through a
        // vertex is not counted for both edges of a continuing side.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float circleAt(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}

// Positive angles turn counter-clockwise with y up.
glm::vec2 rotate(glm::vec2 p, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// One layer of an icon: a signed distance in icon units (the icon spans -1..1, y up) and a colour.
struct Layer {
    std::function<float(glm::vec2)> distance;
    glm::vec4 colour;
};

// Layers are listed from bottom to top. Distances combine as shapes: min joins two, max keeps
// their overlap, a negated distance cuts a hole, and abs(d) - w turns an outline into a band 2w
// wide. Vertex lists are captured by value because the functions outlive this call.
std::vector<Layer> iconLayers(Texture::Icon icon) {
    const glm::vec4 white(1.0f);
    const float pi = glm::pi<float>();
    switch (icon) {
    case Texture::Icon::Coin: {
        return {{[](glm::vec2 p) {
                     return circleAt(p, {0, 0}, 0.92f);
                 },
                 {0.98f, 0.78f, 0.12f, 1}},
                {[](glm::vec2 p) {
                     // A band from radius 0.62 to 0.74.
                     return std::abs(circleAt(p, {0, 0}, 0.68f)) - 0.06f;
                 },
                 {0.85f, 0.55f, 0.05f, 1}},
                {[](glm::vec2 p) {
                     return roundedBox(p, {0.12f, 0.4f}, 0.1f);
                 },
                 {0.85f, 0.55f, 0.05f, 1}}};
    }
    case Texture::Icon::Gem: {
        std::vector<glm::vec2> outline{
            {-0.85f, 0.3f}, {-0.45f, 0.75f}, {0.45f, 0.75f}, {0.85f, 0.3f}, {0, -0.88f}};
        // Shares the outline's two lower edges; adding 0.04 to its distance shrinks it, leaving a
        // rim of the lighter colour along them.
        std::vector<glm::vec2> facet{{-0.85f, 0.3f}, {0.85f, 0.3f}, {0, -0.88f}};
        return {{[outline](glm::vec2 p) { return polygon(p, outline); }, {0.25f, 0.85f, 1.0f, 1}},
                {[facet](glm::vec2 p) { return polygon(p, facet) + 0.04f; }, {0.1f, 0.55f, 0.9f, 1}}};
    }
    case Texture::Icon::Lock: {
        return {{[](glm::vec2 p) {
                     float ring = std::abs(circleAt(p, {0, 0.3f}, 0.42f)) - 0.11f;
                     // Cuts the ring off below y = 0.2. The body, painted next, reaches up to y =
                     // 0.25 and covers the cut ends.
                     return std::max(ring, 0.2f - p.y);
                 },
                 {0.75f, 0.75f, 0.8f, 1}},
                {[](glm::vec2 p) {
                     return roundedBox(p - glm::vec2(0, -0.3f), {0.7f, 0.55f}, 0.15f);
                 },
                 {0.98f, 0.75f, 0.15f, 1}},
                {[](glm::vec2 p) {
                     return std::min(circleAt(p, {0, -0.2f}, 0.14f),
                                     roundedBox(p - glm::vec2(0, -0.42f), {0.06f, 0.2f}, 0.03f));
                 },
                 {0.35f, 0.25f, 0.05f, 1}}};
    }
    case Texture::Icon::Star: {
        std::vector<glm::vec2> star;
        for (int i = 0; i < 10; ++i) {
            // Ten corners 36 degrees apart, clockwise from the top, alternate between the outer
            // and the inner radius: i = 0 is a tip at 90 degrees, i = 1 a notch at 54.
            float a = pi / 2 - static_cast<float>(i) * pi / 5;
            float r = i % 2 == 0 ? 0.95f : 0.4f;
            star.emplace_back(r * std::cos(a), r * std::sin(a) - 0.05f);
        }
        return {{[star](glm::vec2 p) { return polygon(p, star); }, {1.0f, 0.85f, 0.15f, 1}}};
    }
    case Texture::Icon::Arrow: {
        std::vector<glm::vec2> arrow{{-0.8f, 0.22f}, {0.1f, 0.22f},  {0.1f, 0.6f},   {0.85f, 0},
                                     {0.1f, -0.6f},  {0.1f, -0.22f}, {-0.8f, -0.22f}};
        return {{[arrow](glm::vec2 p) { return polygon(p, arrow); }, white}};
    }
    case Texture::Icon::Speaker: {
        std::vector<glm::vec2> cone{{-0.45f, 0.25f}, {0.05f, 0.65f}, {0.05f, -0.65f}, {-0.45f, -0.25f}};
        return {{[cone](glm::vec2 p) {
                     float body = roundedBox(p - glm::vec2(-0.6f, 0), {0.18f, 0.25f}, 0.04f);
                     return std::min(body, polygon(p, cone));
                 },
                 white},
                {[pi](glm::vec2 p) {
                     // Sound waves are measured from the middle of the cone's wide end.
                     glm::vec2 q = p - glm::vec2(0.05f, 0);
                     float waves =
                         std::min(std::abs(glm::length(q) - 0.42f), std::abs(glm::length(q) - 0.72f)) - 0.07f;
                     // Negative within 0.27 pi (about 49 degrees) of the +x axis.
                     float wedge = std::abs(std::atan2(q.y, q.x)) - pi * 0.27f;
                     // The wedge is an angle, not a length. At radius r an angle spans r times as
                     // much length, and 0.5 lies between the two wave radii, so the cut ends get
                     // an edge of roughly the usual softness.
                     return std::max({waves, wedge * 0.5f, 0.15f - q.x});
                 },
                 white}};
    }
    case Texture::Icon::Gear: {
        return {{[pi](glm::vec2 p) {
                     // Eight teeth from one box: the point is turned back by the angle of its
                     // nearest tooth, so that tooth lies on the +x axis. A point at 100 degrees
                     // belongs to the tooth at 90 and is tested at 10.
                     float step = pi / 4;
                     float a = std::atan2(p.y, p.x);
                     float nearest = std::round(a / step) * step;
                     glm::vec2 q = rotate(p, -nearest);
                     // The tooth starts at x = 0.57, inside the wheel's radius of 0.64, so no gap
                     // shows between them.
                     float teeth = roundedBox(q - glm::vec2(0.75f, 0), {0.18f, 0.15f}, 0.04f);
                     float wheel = std::min(circleAt(p, {0, 0}, 0.64f), teeth);
                     return std::max(wheel, -circleAt(p, {0, 0}, 0.26f));
                 },
                 white}};
    }
    case Texture::Icon::Play: {
        // Subtracting 0.04 from the distance grows the triangle by that much and rounds its
        // corners.
        std::vector<glm::vec2> triangle{{-0.5f, 0.72f}, {0.78f, 0}, {-0.5f, -0.72f}};
        return {{[triangle](glm::vec2 p) { return polygon(p, triangle) - 0.04f; }, white}};
    }
    }
    return {};
}

// See Texture::opaqueBorder and whiteBorder: the border beyond which every texel passes the test.
template <class Test> int borderOf(int width, int height, const uint8_t* rgba, bool mipmaps, Test passes) {
    int border = 0; // one more than the deepest level (distance from the nearest edge) of a failing texel
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!passes(rgba +
                        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4))
                border = std::max(border, std::min({x, y, width - 1 - x, height - 1 - y}) + 1);
    // Without a middle there is nothing to report: in an 8 x 8 picture a failing texel at level 3
    // gives border 4, and 2 * 4 >= 8. Failing corners alone give border 1.
    if (2 * border >= std::min(width, height)) return -1;
    // A border of 0 is kept, since averaging texels that all pass gives texels that pass.
    if (mipmaps && border > 0) return -1; // smaller levels blur the edge inwards
    return border;
}

int opaqueBorderOf(int width, int height, const uint8_t* rgba, bool mipmaps) {
    return borderOf(width, height, rgba, mipmaps, [](const uint8_t* p) { return p[3] == 255; });
}

int whiteBorderOf(int width, int height, const uint8_t* rgba, bool mipmaps) {
    return borderOf(width, height, rgba, mipmaps, [](const uint8_t* p) {
        return p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
    });
}

} // namespace

// `rgba` is copied, so the caller may release it afterwards. The borders are measured before the
// flip, which does not change a texel's distance from the nearest edge. The new texture stays
// bound to the active unit.
Texture::Texture(int width, int height, const uint8_t* rgba, bool repeat, bool mipmaps)
    : width_(width), height_(height), opaqueBorder_(opaqueBorderOf(width, height, rgba, mipmaps)),
      whiteBorder_(whiteBorderOf(width, height, rgba, mipmaps)) {
    // GL's first row is the bottom one.
    const size_t row = static_cast<size_t>(width) * 4;
    Pixels flipped(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba + row * static_cast<size_t>(height - 1 - y), row,
                    flipped.data() + row * static_cast<size_t>(y));
    gl::GenTextures(1, &id_);
    gl::BindTexture(GL_TEXTURE_2D, id_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL's default minifying filter expects mipmap levels; a texture without them would be
    // incomplete, so the filter is set in both cases.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    if (mipmaps) gl::GenerateMipmap(GL_TEXTURE_2D);
}

Texture::~Texture() {
    if (!id_) return;
    FrameDamage::resourcesChanged();
    gl::DeleteTextures(1, &id_);
}

// The source keeps id 0, so its destructor deletes nothing.
Texture::Texture(Texture&& other) noexcept
    : id_(std::exchange(other.id_, 0)), width_(other.width_), height_(other.height_),
      opaqueBorder_(other.opaqueBorder_), whiteBorder_(other.whiteBorder_) {}

Texture& Texture::operator=(Texture&& other) noexcept {
    FrameDamage::resourcesChanged();
    std::swap(id_, other.id_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    std::swap(opaqueBorder_, other.opaqueBorder_);
    std::swap(whiteBorder_, other.whiteBorder_);
    return *this;
}

Texture Texture::load(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The 4 asks for RGBA whatever the file holds; `channels` receives the file's own count.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) throw std::runtime_error("Texture: cannot read " + path + ": " + stbi_failure_reason());
    Texture texture(w, h, pixels, true, true);
    stbi_image_free(pixels);
    return texture;
}

Texture Texture::solid(const glm::vec4& colour) {
    Pixels p = paint(1, 1, colour, [](float, float) { return 1.0f; });
    return Texture(1, 1, p.data());
}

Texture Texture::roundedRect(int width, int height, float radius, const glm::vec4& colour) {
    const glm::vec2 half(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    // A larger radius would exceed the shorter side: 100 x 40 with radius 50 is drawn with 20,
    // giving semicircular ends.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    Pixels p = paint(width, height, colour, [&](float x, float y) {
        return cover(roundedBox(glm::vec2(x, y) - half, half, radius));
    });
    return Texture(width, height, p.data());
}

Texture Texture::circle(int diameter, float softness, const glm::vec4& colour) {
    const float r = static_cast<float>(diameter) * 0.5f;
    softness = std::clamp(softness, 0.0f, 1.0f);
    Pixels p = paint(diameter, diameter, colour, [&](float x, float y) {
        float d = glm::length(glm::vec2(x, y) - r);
        float edge = cover(d - r);
        // Returning here also avoids dividing by zero below.
        if (softness <= 0.0f) return edge;
        // t rises from 0 at the rim to 1 at softness * r further in, then is smoothed. With
        // diameter 64 and softness 0.5 the disc is full up to 16 pixels from the centre, and at 24
        // both t and its smoothed value are 0.5.
        float t = std::clamp((r - d) / (softness * r), 0.0f, 1.0f);
        return edge * t * t * (3.0f - 2.0f * t);
    });
    return Texture(diameter, diameter, p.data(), false, true);
}

std::vector<uint8_t> Texture::iconPixels(Icon icon, int size) {
    const std::vector<Layer> layers = iconLayers(icon);
    // The icon is 2 units wide, so at size 128 a pixel is 1/64 unit.
    const float unitsPerPixel = 2.0f / static_cast<float>(size);
    Pixels out(static_cast<size_t>(size * size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // y is reversed because rows run downwards while icon units run up.
            glm::vec2 p((static_cast<float>(x) + 0.5f) * unitsPerPixel - 1.0f,
                        1.0f - (static_cast<float>(y) + 0.5f) * unitsPerPixel);
            // Layers painted one over another; fully clear pixels keep the first layer's colour.
            glm::vec3 rgb(layers[0].colour);
            float alpha = 0.0f;
            for (const Layer& layer : layers) {
                // Dividing turns icon units into pixels, so edges stay one pixel wide at any size.
                float a = cover(layer.distance(p) / unitsPerPixel) * layer.colour.a;
                float outA = a + alpha * (1.0f - a);
                // The colour is not premultiplied, hence the division by the combined alpha. A
                // half-covered pixel over an opaque one gives alpha 1 and an even mix of both
                // colours.
                if (outA > 0.0f) rgb = (glm::vec3(layer.colour) * a + rgb * alpha * (1.0f - a)) / outA;
                alpha = outA;
            }
            uint8_t* o = &out[static_cast<size_t>(y * size + x) * 4];
            o[0] = byte(rgb.r);
            o[1] = byte(rgb.g);
            o[2] = byte(rgb.b);
            o[3] = byte(alpha);
        }
    return out;
}

Texture Texture::icon(Icon icon, int size) {
    Pixels p = iconPixels(icon, size);
    return Texture(size, size, p.data(), false, true);
}

} // namespace engine
