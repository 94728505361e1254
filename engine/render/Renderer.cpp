#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/Shader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <numeric>
#include <optional>
#include <stb_image_write.h>
#include <tuple>

namespace engine {

namespace {

// Meshes are drawn instanced: each instance brings its model matrix, colour and texture transform.
// Normals use the model matrix divided by its squared axis scales (the inverse transpose for any
// rotation with scale).
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColour;
layout(location = 8) in vec4 aUVTransform;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
flat out vec4 vColour;
#if SHADOWS
uniform mat4 uLightMatrix;
uniform float uNormalOffset;
out vec3 vShadow;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 scale2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
    vWorld = world.xyz;
    vNormal = mat3(model) * (aNormal / max(scale2, vec3(1e-12)));
    vUV = aUV * aUVTransform.xy + aUVTransform.zw;
    vColour = aColour;
#if SHADOWS
    vShadow = (uLightMatrix * vec4(world.xyz + normalize(vNormal) * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
flat in vec4 vColour;
uniform sampler2D uTexture;
uniform int uTextured;
uniform int uLit;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform int uPointCount;
uniform vec4 uPointPosition[8];
uniform vec3 uPointColour[8];
out vec4 fragColour;
#if SHADOWS
precision highp sampler2DShadow;
uniform sampler2DShadow uShadowMap;
in vec3 vShadow;
float sunVisibility() {
    if (any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0)))) return 1.0;
    return texture(uShadowMap, vShadow);
}
#else
float sunVisibility() { return 1.0; }
#endif
void main() {
    vec4 base = uTextured != 0 ? texture(uTexture, vUV) * vColour : vColour;
    if (uLit == 0) {
        fragColour = base;
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    float sun = max(dot(n, uSunDirection), 0.0);
    if (sun > 0.0) light += uSunColour * (sun * sunVisibility());
    for (int i = 0; i < 8; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPosition[i].xyz - vWorld;
        float r = uPointPosition[i].w;
        float dist2 = dot(d, d);
        float fall = clamp(1.0 - dist2 / (r * r), 0.0, 1.0);
        light += uPointColour[i] * (fall * fall * max(dot(n, d * inversesqrt(max(dist2, 1e-8))), 0.0));
    }
    fragColour = vec4(base.rgb * light, base.a);
}
)";

const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uMatrix;
void main() { gl_Position = uMatrix * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0)); }
)";

const char* kDepthFragment = R"(
void main() {}
)";

const char* kBatchVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColour;
uniform mat4 uMatrix;
out vec2 vUV;
out vec4 vColour;
void main() {
    vUV = aUV;
    vColour = aColour;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* kBatchFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUV;
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = texture(uTexture, vUV) * vColour; }
)";

constexpr float kShadowDistance = 40.0f; // shadows are drawn this far in front of the camera
constexpr int kText3DPixels = 64;        // font size of the textures of 3D texts

struct LitProgram {
    Shader shader;
    GLint viewProjection, textured, lit, ambient, sunDirection, sunColour, pointCount, pointPosition,
        pointColour, lightMatrix, normalOffset;

    explicit LitProgram(bool shadows)
        : shader(shadows ? "lit with shadows" : "lit", kLitVertex, kLitFragment,
                 std::string("#define SHADOWS ") + (shadows ? "1" : "0") + "\n") {
        auto at = [&](const char* name) { return shader.location(name); };
        viewProjection = at("uViewProjection");
        textured = at("uTextured");
        lit = at("uLit");
        ambient = at("uAmbient");
        sunDirection = at("uSunDirection");
        sunColour = at("uSunColour");
        pointCount = at("uPointCount");
        pointPosition = at("uPointPosition");
        pointColour = at("uPointColour");
        lightMatrix = at("uLightMatrix");
        normalOffset = at("uNormalOffset");
        shader.use();
        gl::Uniform1i(at("uTexture"), 0);
        gl::Uniform1i(at("uShadowMap"), 1);
    }
};

// Per-instance data of a mesh draw (vertex attributes 3 to 8).
struct Instance {
    glm::mat4 model;
    glm::vec4 colour;
    glm::vec4 uvTransform;
};
constexpr GLuint kFirstInstanceAttribute = 3;
constexpr GLuint kInstanceAttributes = 6;

struct BatchVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 colour;
};

struct MeshDraw {
    const Mesh* mesh;
    Instance instance;
    GLuint texture;
    bool lit;
    bool castsShadows;
    bool mirrored;
    float depth;
    glm::vec3 centre; // bounding sphere in world space
    float radius;
    uint32_t lights; // set when drawn: which point lights reach it
};

// Draws that share a mesh and its state, as one instanced draw of instances [first, first + count).
struct Group {
    const Mesh* mesh;
    GLuint texture;
    bool lit;
    bool mirrored;
    uint32_t lights; // which of the pass's point lights reach them
    uint32_t first, count;
};

// A blended draw: a mesh (index into the blended meshes) or a range of batch vertices.
struct BlendItem {
    int order;
    float depth;
    uint32_t sequence;
    int mesh;
    uint32_t first, count;
    GLuint texture;
    Renderer::Blend blend;
};

struct OverlayBatch {
    uint32_t first, count;
    GLuint texture;
    std::optional<glm::ivec4> scissor; // x, y (from the bottom), width, height
};

using Planes = std::array<glm::vec4, 6>;

Planes frustumPlanes(const glm::mat4& m) {
    Planes p;
    for (int i = 0; i < 3; ++i) {
        glm::vec4 row(m[0][i], m[1][i], m[2][i], m[3][i]);
        glm::vec4 w(m[0][3], m[1][3], m[2][3], m[3][3]);
        p[static_cast<size_t>(i * 2)] = w + row;
        p[static_cast<size_t>(i * 2 + 1)] = w - row;
    }
    for (glm::vec4& plane : p)
        plane /= glm::length(glm::vec3(plane));
    return p;
}

bool sphereVisible(const Planes& planes, const glm::vec3& centre, float radius) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

void setBlend(Renderer::Blend blend) {
    if (blend == Renderer::Blend::Additive)
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace

struct Renderer::Impl {
    std::vector<LitProgram> lit;
    Shader depth{"shadow depth", kDepthVertex, kDepthFragment};
    GLint depthMatrix = depth.location("uMatrix");
    Shader batch{"batch", kBatchVertex, kBatchFragment};
    GLint batchMatrix = batch.location("uMatrix");
    GLuint batchVao = 0, batchBuffer = 0;
    GLuint instanceBuffer = 0;
    std::vector<Instance> instances;

    Texture white = Texture::solid(glm::vec4(1.0f));
    Texture dot = Texture::circle(64, 1.0f);
    std::map<Primitive, Mesh> primitives;
    TextRenderer text;

    int quality = 4;
    GLuint shadowTexture = 0, shadowFramebuffer = 0;
    int shadowSize = 0;
    int failedShadowSize = 0;

    glm::ivec2 frame{1, 1};
    CameraView camera;
    Lights lights;
    Stats stats, lastStats;

    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> blendedMeshes;
    std::vector<BlendItem> blendItems;
    std::vector<BatchVertex> blendVertices;
    uint32_t sequence = 0;

    std::vector<BatchVertex> overlayVertices;
    std::vector<OverlayBatch> overlayBatches;
    std::vector<Rect> clips;
    glm::mat3 overlayTransform{1.0f};
    bool overlayTransformed = false;
    int glErrorsReported = 0;
    std::vector<glm::vec4> pointPositions; // this pass's point lights: position, range
    std::vector<glm::vec3> pointColours;
    uint32_t uploadedLights = ~0u; // which of them the lit program holds

    Impl() {
        lit.reserve(2);
        lit.emplace_back(false);
        lit.emplace_back(true);
        gl::GenBuffers(1, &instanceBuffer);
        batch.use();
        gl::Uniform1i(batch.location("uTexture"), 0);
        gl::GenVertexArrays(1, &batchVao);
        gl::GenBuffers(1, &batchBuffer);
        gl::BindVertexArray(batchVao);
        gl::BindBuffer(GL_ARRAY_BUFFER, batchBuffer);
        auto attribute = [](GLuint index, GLint size, size_t offset) {
            gl::EnableVertexAttribArray(index);
            gl::VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                                    reinterpret_cast<const void*>(offset));
        };
        attribute(0, 3, offsetof(BatchVertex, position));
        attribute(1, 2, offsetof(BatchVertex, uv));
        attribute(2, 4, offsetof(BatchVertex, colour));
        gl::BindVertexArray(0);
    }

    ~Impl() {
        gl::DeleteVertexArrays(1, &batchVao);
        gl::DeleteBuffers(1, &batchBuffer);
        gl::DeleteBuffers(1, &instanceBuffer);
        releaseShadowMap();
    }

    bool shadows() const { return quality >= 3; }

    void releaseShadowMap() {
        if (shadowFramebuffer) gl::DeleteFramebuffers(1, &shadowFramebuffer);
        if (shadowTexture) gl::DeleteTextures(1, &shadowTexture);
        shadowFramebuffer = shadowTexture = 0;
        shadowSize = 0;
    }

    void ensureShadowMap() {
        int size = quality >= 4 ? 2048 : 1024;
        if (size == shadowSize || size == failedShadowSize) return;
        releaseShadowMap();
        shadowSize = size;
        gl::GenTextures(1, &shadowTexture);
        gl::BindTexture(GL_TEXTURE_2D, shadowTexture);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                       GL_UNSIGNED_INT, nullptr);
        const GLint filter = quality >= 4 ? GL_LINEAR : GL_NEAREST;
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        gl::GenFramebuffers(1, &shadowFramebuffer);
        gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        GLenum none = GL_NONE;
        gl::DrawBuffers(1, &none);
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::error("Renderer: the shadow map cannot be drawn into; shadows are off");
            gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
            releaseShadowMap();
            failedShadowSize = size; // do not try again at this size
            return;
        }
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    const Mesh& primitive(Primitive shape) {
        if (shape == Primitive::None) shape = Primitive::Box;
        auto it = primitives.find(shape);
        if (it == primitives.end()) it = primitives.emplace(shape, Mesh(MeshFactory::primitive(shape))).first;
        return it->second;
    }

    float depthOf(const glm::vec3& p) const { return glm::dot(p - camera.position, camera.forward()); }

    // --- 3D ---

    void queueMesh(const Mesh& mesh, const glm::mat4& model, const Material& m) {
        if (mesh.indexCount() == 0) return;
        glm::vec3 centre = glm::vec3(model * glm::vec4(mesh.boundsCentre(), 1.0f));
        float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
        MeshDraw d{&mesh,
                   {model, m.colour, glm::vec4(m.textureScale, m.textureOffset)},
                   m.texture ? m.texture->id() : white.id(),
                   m.lit,
                   m.castsShadows,
                   glm::determinant(glm::mat3(model)) < 0.0f,
                   depthOf(centre),
                   centre,
                   mesh.boundsRadius() * scale,
                   0};
        if (m.colour.a < 0.999f) {
            blendItems.push_back(
                {0, d.depth, sequence++, static_cast<int>(blendedMeshes.size()), 0, 0, 0, Blend::Alpha});
            blendedMeshes.push_back(d);
        } else {
            opaque.push_back(d);
        }
    }

    // Adds quads or strips to the blended queue as one item.
    void queueVertices(std::vector<BatchVertex>&& vertices, const Texture* texture, Blend blend, int order,
                       float depth) {
        if (vertices.empty()) return;
        auto first = static_cast<uint32_t>(blendVertices.size());
        blendVertices.insert(blendVertices.end(), vertices.begin(), vertices.end());
        blendItems.push_back({order, depth, sequence++, -1, first, static_cast<uint32_t>(vertices.size()),
                              texture ? texture->id() : white.id(), blend});
    }

    static void addQuad(std::vector<BatchVertex>& out, const std::array<glm::vec3, 4>& corners,
                        const glm::vec4& uv, const glm::vec4& colour) {
        // corners: bottom-left, bottom-right, top-right, top-left
        BatchVertex v[4] = {{corners[0], {uv.x, uv.y}, colour},
                            {corners[1], {uv.z, uv.y}, colour},
                            {corners[2], {uv.z, uv.w}, colour},
                            {corners[3], {uv.x, uv.w}, colour}};
        out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }

    // Chooses this pass's point lights (the nearest to the camera) and sets the program's lighting.
    void useLit(const LitProgram& p, const glm::mat4& viewProjection, const glm::mat4& lightMatrix) {
        p.shader.use();
        gl::UniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        gl::Uniform3fv(p.ambient, 1, glm::value_ptr(lights.ambient));
        glm::vec3 toSun = -glm::normalize(lights.sun.direction);
        glm::vec3 sunColour = lights.sunEnabled ? lights.sun.colour * lights.sun.intensity : glm::vec3(0.0f);
        gl::Uniform3fv(p.sunDirection, 1, glm::value_ptr(toSun));
        gl::Uniform3fv(p.sunColour, 1, glm::value_ptr(sunColour));
        if (p.lightMatrix >= 0) {
            gl::UniformMatrix4fv(p.lightMatrix, 1, GL_FALSE, glm::value_ptr(lightMatrix));
            float texelSize = kShadowDistance * 1.2f / static_cast<float>(shadowSize);
            gl::Uniform1f(p.normalOffset, texelSize * 1.5f);
        }
        uploadedLights = ~0u;
    }

    void choosePointLights() {
        std::vector<const PointLight*> points;
        for (const PointLight& l : lights.points)
            points.push_back(&l);
        auto distance = [&](const PointLight* l) {
            return glm::length(l->position - camera.position) - l->range;
        };
        if (points.size() > kMaxPointLights) {
            std::partial_sort(points.begin(), points.begin() + kMaxPointLights, points.end(),
                              [&](auto* a, auto* b) { return distance(a) < distance(b); });
            points.resize(kMaxPointLights);
        }
        pointPositions.clear();
        pointColours.clear();
        for (const PointLight* l : points) {
            pointPositions.emplace_back(l->position, std::max(l->range, 1e-3f));
            pointColours.push_back(l->colour * l->intensity);
        }
    }

    // Which point lights reach a mesh: only those are passed to its draw, so most draws light none.
    uint32_t lightsReaching(const MeshDraw& d) const {
        uint32_t reaching = 0;
        for (size_t i = 0; i < pointPositions.size(); ++i) {
            float reach = pointPositions[i].w + d.radius;
            glm::vec3 offset = glm::vec3(pointPositions[i]) - d.centre;
            if (glm::dot(offset, offset) < reach * reach) reaching |= 1u << i;
        }
        return reaching;
    }

    void uploadLights(const LitProgram& p, uint32_t reaching) {
        if (reaching == uploadedLights) return;
        uploadedLights = reaching;
        std::array<glm::vec4, kMaxPointLights> positions{};
        std::array<glm::vec3, kMaxPointLights> colours{};
        int count = 0;
        for (size_t i = 0; i < pointPositions.size(); ++i) {
            if (!(reaching & (1u << i))) continue;
            positions[static_cast<size_t>(count)] = pointPositions[i];
            colours[static_cast<size_t>(count)] = pointColours[i];
            ++count;
        }
        gl::Uniform1i(p.pointCount, count);
        if (count > 0) {
            gl::Uniform4fv(p.pointPosition, count, glm::value_ptr(positions[0]));
            gl::Uniform3fv(p.pointColour, count, glm::value_ptr(colours[0]));
        }
    }

    // Sorts draws into groups of the same mesh and state and appends their instances. Groups come in
    // the order of their nearest member, and members near to far, so that near surfaces hide far ones
    // early.
    void group(std::vector<const MeshDraw*>& draws, bool depthOnly, std::vector<Group>& out) {
        std::sort(draws.begin(), draws.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
        using Key = std::tuple<const Mesh*, GLuint, bool, bool, uint32_t>;
        std::map<Key, uint32_t> ids;
        std::vector<std::pair<uint32_t, const MeshDraw*>> tagged;
        tagged.reserve(draws.size());
        for (const MeshDraw* d : draws) {
            Key key = depthOnly ? Key{d->mesh, 0, false, d->mirrored, 0}
                                : Key{d->mesh, d->texture, d->lit, d->mirrored, d->lights};
            tagged.emplace_back(ids.try_emplace(key, static_cast<uint32_t>(ids.size())).first->second, d);
        }
        std::stable_sort(tagged.begin(), tagged.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < tagged.size(); ++i) {
            const MeshDraw* d = tagged[i].second;
            if (i == 0 || tagged[i].first != tagged[i - 1].first)
                out.push_back({d->mesh, d->texture, d->lit, d->mirrored, d->lights,
                               static_cast<uint32_t>(instances.size()), 0});
            instances.push_back(d->instance);
            ++out.back().count;
        }
    }

    void drawGroup(const Group& g) {
        gl::BindVertexArray(g.mesh->vertexArray());
        gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        for (GLuint i = 0; i < kInstanceAttributes; ++i) {
            GLuint location = kFirstInstanceAttribute + i;
            gl::EnableVertexAttribArray(location);
            gl::VertexAttribPointer(
                location, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                reinterpret_cast<const void*>(g.first * sizeof(Instance) + i * sizeof(glm::vec4)));
            gl::VertexAttribDivisor(location, 1);
        }
        if (g.mirrored) gl::FrontFace(GL_CW);
        gl::DrawElementsInstanced(GL_TRIANGLES, g.mesh->indexCount(), GL_UNSIGNED_INT, nullptr,
                                  static_cast<GLsizei>(g.count));
        if (g.mirrored) gl::FrontFace(GL_CCW);
        ++stats.drawCalls;
    }

    void drawLitGroup(const LitProgram& p, const Group& g, GLuint& boundTexture) {
        uploadLights(p, g.lights);
        gl::Uniform1i(p.lit, g.lit ? 1 : 0);
        gl::Uniform1i(p.textured, g.texture != white.id() ? 1 : 0);
        if (g.texture != boundTexture) {
            gl::ActiveTexture(GL_TEXTURE0);
            gl::BindTexture(GL_TEXTURE_2D, g.texture);
            boundTexture = g.texture;
        }
        drawGroup(g);
        stats.meshesDrawn += static_cast<int>(g.count);
    }

    // The light's view of the area in front of the camera, moved in whole shadow-map texels so that
    // shadow edges do not crawl as the camera moves.
    glm::mat4 lightMatrix() const {
        glm::vec3 dir = glm::normalize(lights.sun.direction);
        float radius = kShadowDistance * 0.6f;
        glm::vec3 centre = camera.position + camera.forward() * (kShadowDistance * 0.5f);
        glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        glm::mat4 view = glm::lookAtLH(centre - dir * 100.0f, centre, up);
        glm::mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 1.0f, 200.0f);
        glm::vec4 origin = projection * view * glm::vec4(0, 0, 0, 1);
        glm::vec2 texels = glm::vec2(origin) * (static_cast<float>(shadowSize) * 0.5f);
        glm::vec2 offset = (glm::round(texels) - texels) * (2.0f / static_cast<float>(shadowSize));
        projection[3][0] += offset.x;
        projection[3][1] += offset.y;
        return projection * view;
    }

    void shadowPass(const glm::mat4& light, const std::vector<Group>& casters) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        gl::Viewport(0, 0, shadowSize, shadowSize);
        gl::DepthMask(GL_TRUE);
        gl::Clear(GL_DEPTH_BUFFER_BIT);
        gl::Enable(GL_POLYGON_OFFSET_FILL);
        gl::PolygonOffset(2.0f, 4.0f);
        depth.use();
        gl::UniformMatrix4fv(depthMatrix, 1, GL_FALSE, glm::value_ptr(light));
        for (const Group& g : casters)
            drawGroup(g);
        gl::Disable(GL_POLYGON_OFFSET_FILL);
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::Viewport(0, 0, frame.x, frame.y);
    }

    void flush3D() {
        if (opaque.empty() && blendItems.empty()) return;
        const glm::mat4 viewProjection = camera.viewProjection();
        const Planes planes = frustumPlanes(viewProjection);
        choosePointLights();
        instances.clear();

        bool withShadows = shadows() && lights.sunEnabled && lights.sun.castsShadows && !opaque.empty();
        if (withShadows) ensureShadowMap();
        withShadows = withShadows && shadowSize > 0;
        glm::mat4 light(1.0f);
        std::vector<Group> casterGroups;
        if (withShadows) {
            light = lightMatrix();
            const Planes lightPlanes = frustumPlanes(light);
            std::vector<const MeshDraw*> casters;
            for (const MeshDraw& d : opaque)
                if (d.castsShadows && sphereVisible(lightPlanes, d.centre, d.radius)) casters.push_back(&d);
            group(casters, true, casterGroups);
        }

        std::vector<const MeshDraw*> visible;
        visible.reserve(opaque.size());
        for (MeshDraw& d : opaque) {
            if (!sphereVisible(planes, d.centre, d.radius)) {
                ++stats.meshesCulled;
                continue;
            }
            d.lights = lightsReaching(d);
            visible.push_back(&d);
        }
        std::vector<Group> opaqueGroups;
        group(visible, false, opaqueGroups);

        // Blended meshes are drawn one by one among the other blended things.
        std::vector<Group> blendedGroups;
        for (MeshDraw& d : blendedMeshes) {
            d.lights = lightsReaching(d);
            blendedGroups.push_back(
                {d.mesh, d.texture, d.lit, d.mirrored, d.lights, static_cast<uint32_t>(instances.size()), 1});
            instances.push_back(d.instance);
        }

        gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                       instances.data(), GL_STREAM_DRAW);
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(GL_LEQUAL);
        gl::Enable(GL_CULL_FACE);
        gl::CullFace(GL_BACK);
        gl::FrontFace(GL_CCW);
        gl::Disable(GL_BLEND);
        if (withShadows) {
            shadowPass(light, casterGroups);
            gl::ActiveTexture(GL_TEXTURE1);
            gl::BindTexture(GL_TEXTURE_2D, shadowTexture);
        }
        const LitProgram& program = lit[withShadows ? 1 : 0];
        useLit(program, viewProjection, light);
        GLuint boundTexture = 0;
        for (const Group& g : opaqueGroups)
            drawLitGroup(program, g, boundTexture);

        // Blended, by sorting order then far to near.
        if (!blendItems.empty()) {
            std::sort(blendItems.begin(), blendItems.end(), [](const BlendItem& a, const BlendItem& b) {
                if (a.order != b.order) return a.order < b.order;
                if (a.depth != b.depth) return a.depth > b.depth;
                return a.sequence < b.sequence;
            });
            std::vector<BatchVertex> ordered;
            ordered.reserve(blendVertices.size());
            for (BlendItem& item : blendItems) {
                if (item.mesh >= 0) continue;
                auto first = static_cast<uint32_t>(ordered.size());
                ordered.insert(ordered.end(), blendVertices.begin() + item.first,
                               blendVertices.begin() + item.first + item.count);
                item.first = first;
            }
            gl::BindBuffer(GL_ARRAY_BUFFER, batchBuffer);
            gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ordered.size() * sizeof(BatchVertex)),
                           ordered.data(), GL_STREAM_DRAW);
            gl::Enable(GL_BLEND);
            gl::DepthMask(GL_FALSE);
            bool litInUse = true;
            for (size_t i = 0; i < blendItems.size();) {
                const BlendItem& item = blendItems[i];
                setBlend(item.blend);
                if (item.mesh >= 0) {
                    const MeshDraw& d = blendedMeshes[static_cast<size_t>(item.mesh)];
                    ++i;
                    if (!sphereVisible(planes, d.centre, d.radius)) {
                        ++stats.meshesCulled;
                        continue;
                    }
                    if (!litInUse) {
                        program.shader.use();
                        litInUse = true;
                    }
                    gl::Enable(GL_CULL_FACE);
                    drawLitGroup(program, blendedGroups[static_cast<size_t>(item.mesh)], boundTexture);
                    continue;
                }
                // Consecutive vertex items with the same texture and blending are one draw.
                size_t j = i + 1;
                uint32_t count = item.count;
                while (j < blendItems.size() && blendItems[j].mesh < 0 &&
                       blendItems[j].texture == item.texture && blendItems[j].blend == item.blend) {
                    count += blendItems[j].count;
                    ++j;
                }
                if (litInUse) {
                    batch.use();
                    gl::UniformMatrix4fv(batchMatrix, 1, GL_FALSE, glm::value_ptr(viewProjection));
                    litInUse = false;
                }
                gl::BindVertexArray(batchVao);
                gl::Disable(GL_CULL_FACE);
                gl::ActiveTexture(GL_TEXTURE0);
                gl::BindTexture(GL_TEXTURE_2D, item.texture);
                boundTexture = item.texture;
                gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(item.first), static_cast<GLsizei>(count));
                ++stats.drawCalls;
                i = j;
            }
            gl::DepthMask(GL_TRUE);
            gl::Disable(GL_BLEND);
        }
        gl::BindVertexArray(0);
        opaque.clear();
        blendedMeshes.clear();
        blendItems.clear();
        blendVertices.clear();
    }

    // --- overlay ---

    std::optional<glm::ivec4> currentScissor() const {
        if (clips.empty()) return std::nullopt;
        const Rect& r = clips.back();
        int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
        int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
        return glm::ivec4(x0, frame.y - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
    }

    void addOverlay(const Texture* texture, std::span<const Vertex2D> triangles) {
        if (triangles.empty()) return;
        GLuint id = texture ? texture->id() : white.id();
        std::optional<glm::ivec4> scissor = currentScissor();
        if (overlayBatches.empty() || overlayBatches.back().texture != id ||
            overlayBatches.back().scissor != scissor)
            overlayBatches.push_back({static_cast<uint32_t>(overlayVertices.size()), 0, id, scissor});
        for (const Vertex2D& v : triangles) {
            glm::vec2 p =
                overlayTransformed ? glm::vec2(overlayTransform * glm::vec3(v.position, 1.0f)) : v.position;
            overlayVertices.push_back({glm::vec3(p, 0.0f), v.uv, v.colour});
        }
        overlayBatches.back().count += static_cast<uint32_t>(triangles.size());
    }

    // Vertex of a rectangle at pixel p, with the texture coordinate mapped from the rectangle.
    static Vertex2D rectVertex(const Rect& r, const glm::vec4& uv, const glm::vec4& colour, glm::vec2 p) {
        float s = r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f;
        float t = r.height != 0.0f ? (p.y - r.y) / r.height : 0.0f;
        return {p, colour, {uv.x + (uv.z - uv.x) * s, uv.w + (uv.y - uv.w) * t}};
    }

    void addRect(const Rect& r, const Texture* texture, const glm::vec4& colour, const glm::vec4& uv) {
        if (r.width <= 0.0f || r.height <= 0.0f) return;
        Vertex2D tl{{r.x, r.y}, colour, {uv.x, uv.w}};
        Vertex2D tr{{r.x + r.width, r.y}, colour, {uv.z, uv.w}};
        Vertex2D br{{r.x + r.width, r.y + r.height}, colour, {uv.z, uv.y}};
        Vertex2D bl{{r.x, r.y + r.height}, colour, {uv.x, uv.y}};
        const Vertex2D v[6] = {tl, bl, br, tl, br, tr};
        addOverlay(texture, v);
    }

    void drawOverlay() {
        if (overlayBatches.empty()) return;
        gl::Disable(GL_DEPTH_TEST);
        gl::Disable(GL_CULL_FACE);
        gl::Enable(GL_BLEND);
        setBlend(Blend::Alpha);
        batch.use();
        glm::mat4 pixels =
            glm::ortho(0.0f, static_cast<float>(frame.x), static_cast<float>(frame.y), 0.0f, -1.0f, 1.0f);
        gl::UniformMatrix4fv(batchMatrix, 1, GL_FALSE, glm::value_ptr(pixels));
        gl::BindVertexArray(batchVao);
        gl::BindBuffer(GL_ARRAY_BUFFER, batchBuffer);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayVertices.size() * sizeof(BatchVertex)),
                       overlayVertices.data(), GL_STREAM_DRAW);
        gl::ActiveTexture(GL_TEXTURE0);
        for (const OverlayBatch& b : overlayBatches) {
            if (b.scissor) {
                gl::Enable(GL_SCISSOR_TEST);
                gl::Scissor(b.scissor->x, b.scissor->y, b.scissor->z, b.scissor->w);
            } else {
                gl::Disable(GL_SCISSOR_TEST);
            }
            gl::BindTexture(GL_TEXTURE_2D, b.texture);
            gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
            ++stats.drawCalls;
        }
        gl::Disable(GL_SCISSOR_TEST);
        gl::Disable(GL_BLEND);
        gl::BindVertexArray(0);
        overlayVertices.clear();
        overlayBatches.clear();
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

void Renderer::setQuality(int index) {
    impl_->quality = std::clamp(index, 0, 5);
}
int Renderer::quality() const {
    return impl_->quality;
}
bool Renderer::shadowsEnabled() const {
    return impl_->shadows();
}
float Renderer::particleFraction() const {
    return impl_->quality <= 1 ? 0.5f : 1.0f;
}

void Renderer::beginFrame(glm::ivec2 pixelSize, const glm::vec4& clearColour) {
    Impl& m = *impl_;
    m.frame = glm::max(pixelSize, glm::ivec2(1));
    m.stats = {};
    m.sequence = 0;
    m.camera = CameraView{};
    m.camera.pixelSize = glm::vec2(m.frame);
    m.clips.clear();
    m.overlayTransform = glm::mat3(1.0f);
    m.overlayTransformed = false;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, m.frame.x, m.frame.y);
    gl::Disable(GL_SCISSOR_TEST);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::DepthMask(GL_TRUE);
    gl::ClearColor(clearColour.r, clearColour.g, clearColour.b, clearColour.a);
    gl::ClearDepthf(1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::setCamera(const CameraView& camera, bool clearDepth) {
    Impl& m = *impl_;
    m.flush3D();
    m.camera = camera;
    m.camera.pixelSize = glm::vec2(m.frame);
    if (clearDepth) {
        gl::DepthMask(GL_TRUE);
        gl::Clear(GL_DEPTH_BUFFER_BIT);
    }
}

const CameraView& Renderer::camera() const {
    return impl_->camera;
}

void Renderer::setLights(const Lights& lights) {
    impl_->lights = lights;
}

void Renderer::drawMesh(const Mesh& mesh, const glm::mat4& model, const Material& material) {
    impl_->queueMesh(mesh, model, material);
}

void Renderer::drawPrimitive(Primitive shape, const glm::mat4& model, const Material& material) {
    if (shape == Primitive::None) return;
    impl_->queueMesh(impl_->primitive(shape), model, material);
}

void Renderer::drawModel(const Model& model, const glm::mat4& world, const glm::vec4& tint) {
    std::vector<glm::mat4> matrices = model.partMatrices();
    Material material;
    for (size_t i = 0; i < model.parts.size(); ++i) {
        if (model.parts[i].shape == Primitive::None) continue;
        material.colour = model.parts[i].colour * tint;
        drawPrimitive(model.parts[i].shape, world * matrices[i], material);
    }
}

const Mesh& Renderer::primitiveMesh(Primitive shape) {
    return impl_->primitive(shape);
}

void Renderer::drawBillboards(std::span<const Billboard> billboards, const Texture* texture, Blend blend,
                              int sortingOrder) {
    Impl& m = *impl_;
    if (billboards.empty()) return;
    const glm::vec3 right = m.camera.right(), up = m.camera.up();
    std::vector<size_t> order(billboards.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::vector<float> depths(billboards.size());
    float total = 0.0f;
    for (size_t i = 0; i < billboards.size(); ++i)
        total += depths[i] = m.depthOf(billboards[i].position);
    if (blend == Blend::Alpha)
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return depths[a] > depths[b]; });
    std::vector<BatchVertex> vertices;
    vertices.reserve(billboards.size() * 6);
    for (size_t i : order) {
        const Billboard& b = billboards[i];
        float a = glm::radians(b.rotation), h = b.size * 0.5f;
        glm::vec3 r = (right * std::cos(a) - up * std::sin(a)) * h;
        glm::vec3 u = (up * std::cos(a) + right * std::sin(a)) * h;
        Impl::addQuad(vertices,
                      {b.position - r - u, b.position + r - u, b.position + r + u, b.position - r + u},
                      {0, 0, 1, 1}, b.colour);
    }
    m.queueVertices(std::move(vertices), texture ? texture : &m.dot, blend, sortingOrder,
                    total / static_cast<float>(billboards.size()));
}

void Renderer::drawLine(std::span<const LinePoint> points, const Texture* texture, Blend blend,
                        int sortingOrder) {
    Impl& m = *impl_;
    if (points.size() < 2) return;
    float length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i)
        length += glm::length(points[i].position - points[i - 1].position);
    std::vector<std::pair<BatchVertex, BatchVertex>> edges;
    float along = 0.0f, depth = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        const LinePoint& p = points[i];
        if (i > 0) along += glm::length(p.position - points[i - 1].position);
        glm::vec3 tangent =
            points[std::min(i + 1, points.size() - 1)].position - points[i > 0 ? i - 1 : 0].position;
        glm::vec3 toCamera = m.camera.orthographic ? -m.camera.forward() : m.camera.position - p.position;
        glm::vec3 side = glm::cross(tangent, toCamera);
        side = glm::length(side) > 1e-6f ? glm::normalize(side) : m.camera.right();
        side *= p.width * 0.5f;
        float u = length > 0.0f ? along / length : 0.0f;
        edges.push_back({{p.position - side, {u, 0.0f}, p.colour}, {p.position + side, {u, 1.0f}, p.colour}});
        depth += m.depthOf(p.position);
    }
    std::vector<BatchVertex> vertices;
    vertices.reserve((edges.size() - 1) * 6);
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const auto& [a0, a1] = edges[i];
        const auto& [b0, b1] = edges[i + 1];
        vertices.insert(vertices.end(), {a0, b0, b1, a0, b1, a1});
    }
    m.queueVertices(std::move(vertices), texture, blend, sortingOrder,
                    depth / static_cast<float>(points.size()));
}

void Renderer::drawSprite(const Texture* texture, const glm::mat4& model, glm::vec2 size,
                          const glm::vec4& colour, int sortingOrder, const glm::vec4& uvRect) {
    Impl& m = *impl_;
    glm::vec2 h = size * 0.5f;
    auto at = [&](float x, float y) { return glm::vec3(model * glm::vec4(x, y, 0.0f, 1.0f)); };
    std::vector<BatchVertex> vertices;
    Impl::addQuad(vertices, {at(-h.x, -h.y), at(h.x, -h.y), at(h.x, h.y), at(-h.x, h.y)}, uvRect, colour);
    m.queueVertices(std::move(vertices), texture, Blend::Alpha, sortingOrder, m.depthOf(glm::vec3(model[3])));
}

void Renderer::drawText3D(std::string_view text, const glm::mat4& model, const TextStyle& style,
                          int sortingOrder) {
    Impl& m = *impl_;
    const Texture* t = m.text.texture(text, kText3DPixels, style.bold, 0, style.hAlign);
    int line = m.text.lineHeight(kText3DPixels, style.bold);
    if (!t || line <= 0) return;
    float scale = style.size / static_cast<float>(line);
    glm::vec2 size = glm::vec2(t->width(), t->height()) * scale;
    float x0 = style.hAlign == HAlign::Left     ? 0.0f
               : style.hAlign == HAlign::Centre ? -size.x * 0.5f
                                                : -size.x;
    float y0 = style.vAlign == VAlign::Bottom   ? 0.0f
               : style.vAlign == VAlign::Middle ? -size.y * 0.5f
                                                : -size.y;
    auto at = [&](float x, float y) { return glm::vec3(model * glm::vec4(x, y, 0.0f, 1.0f)); };
    std::vector<BatchVertex> vertices;
    Impl::addQuad(vertices,
                  {at(x0, y0), at(x0 + size.x, y0), at(x0 + size.x, y0 + size.y), at(x0, y0 + size.y)},
                  {0, 0, 1, 1}, style.colour);
    m.queueVertices(std::move(vertices), t, Blend::Alpha, sortingOrder, m.depthOf(glm::vec3(model[3])));
}

void Renderer::drawRect(const Rect& rect, const glm::vec4& colour) {
    impl_->addRect(rect, nullptr, colour, {0, 0, 1, 1});
}

void Renderer::drawImage(const Rect& rect, const Texture* texture, const glm::vec4& colour,
                         const glm::vec4& uvRect) {
    impl_->addRect(rect, texture, colour, uvRect);
}

void Renderer::drawImageFilled(const Rect& r, const Texture* texture, const glm::vec4& colour, Fill fill,
                               float amount) {
    Impl& m = *impl_;
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
    const glm::vec4 uv(0, 0, 1, 1);
    if (fill == Fill::Horizontal) {
        m.addRect({r.x, r.y, r.width * amount, r.height}, texture, colour, {0, 0, amount, 1});
        return;
    }
    if (fill == Fill::Vertical) {
        float h = r.height * amount;
        m.addRect({r.x, r.y + r.height - h, r.width, h}, texture, colour, {0, 0, 1, amount});
        return;
    }
    // Radial: a fan from the centre through the rectangle's corners, clockwise from the top.
    const float twoPi = 6.2831853f;
    const glm::vec2 c(r.x + r.width * 0.5f, r.y + r.height * 0.5f), half(r.width * 0.5f, r.height * 0.5f);
    const float end = amount * twoPi;
    auto boundary = [&](float angle) {
        glm::vec2 d(std::sin(angle), -std::cos(angle)); // y grows downwards
        float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f,
                           std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f);
        return c + d * t;
    };
    const float corner = std::atan2(half.x, half.y);
    std::vector<float> angles{0.0f};
    for (float a : {corner, twoPi * 0.5f - corner, twoPi * 0.5f + corner, twoPi - corner})
        if (a < end) angles.push_back(a);
    angles.push_back(end);
    std::vector<Vertex2D> triangles;
    for (size_t i = 0; i + 1 < angles.size(); ++i)
        for (glm::vec2 p : {c, boundary(angles[i]), boundary(angles[i + 1])})
            triangles.push_back(Impl::rectVertex(r, uv, colour, p));
    m.addOverlay(texture, triangles);
}

void Renderer::drawImageSliced(const Rect& r, const Texture* texture, float border, const glm::vec4& colour) {
    Impl& m = *impl_;
    if (!texture || border <= 0.0f) {
        m.addRect(r, texture, colour, {0, 0, 1, 1});
        return;
    }
    float b = std::min({border, r.width * 0.5f, r.height * 0.5f});
    glm::vec2 uvBorder(std::min(0.5f, border / static_cast<float>(texture->width())),
                       std::min(0.5f, border / static_cast<float>(texture->height())));
    const float xs[4] = {r.x, r.x + b, r.x + r.width - b, r.x + r.width};
    const float ys[4] = {r.y, r.y + b, r.y + r.height - b, r.y + r.height};
    const float us[4] = {0.0f, uvBorder.x, 1.0f - uvBorder.x, 1.0f};
    const float vs[4] = {1.0f, 1.0f - uvBorder.y, uvBorder.y, 0.0f}; // top of the picture first
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            m.addRect({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, texture, colour,
                      {us[i], vs[j + 1], us[i + 1], vs[j]});
}

void Renderer::drawText(std::string_view text, const Rect& rect, const TextStyle& style) {
    Impl& m = *impl_;
    int wrap = style.wrap ? std::max(1, static_cast<int>(rect.width)) : 0;
    const Texture* t =
        m.text.texture(text, static_cast<int>(std::lround(style.size)), style.bold, wrap, style.hAlign);
    if (!t) return;
    glm::vec2 size(t->width(), t->height());
    float x = style.hAlign == HAlign::Left     ? rect.x
              : style.hAlign == HAlign::Centre ? rect.x + (rect.width - size.x) * 0.5f
                                               : rect.x + rect.width - size.x;
    float y = style.vAlign == VAlign::Top      ? rect.y
              : style.vAlign == VAlign::Middle ? rect.y + (rect.height - size.y) * 0.5f
                                               : rect.y + rect.height - size.y;
    m.addRect({std::round(x), std::round(y), size.x, size.y}, t, style.colour, {0, 0, 1, 1});
}

glm::vec2 Renderer::measureText(std::string_view text, const TextStyle& style, float wrapWidth) {
    const Texture* t =
        impl_->text.texture(text, static_cast<int>(std::lround(style.size)), style.bold,
                            wrapWidth > 0.0f ? std::max(1, static_cast<int>(wrapWidth)) : 0, style.hAlign);
    return t ? glm::vec2(t->width(), t->height()) : glm::vec2(0.0f);
}

void Renderer::drawMesh2D(std::span<const Vertex2D> vertices, std::span<const uint32_t> indices,
                          const Texture* texture) {
    std::vector<Vertex2D> triangles;
    triangles.reserve(indices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
            indices[i + 2] >= vertices.size()) {
            Log::warning("Renderer: drawMesh2D index out of range; triangle skipped");
            continue;
        }
        for (size_t k = 0; k < 3; ++k)
            triangles.push_back(vertices[indices[i + k]]);
    }
    impl_->addOverlay(texture, triangles);
}

void Renderer::pushClip(const Rect& rect) {
    Impl& m = *impl_;
    Rect r = rect;
    if (!m.clips.empty()) {
        const Rect& o = m.clips.back();
        float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        float x1 = std::min(r.x + r.width, o.x + o.width), y1 = std::min(r.y + r.height, o.y + o.height);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    m.clips.push_back(r);
}

void Renderer::popClip() {
    if (!impl_->clips.empty()) impl_->clips.pop_back();
}

void Renderer::setOverlayTransform(const glm::mat3& transform) {
    impl_->overlayTransform = transform;
    impl_->overlayTransformed = transform != glm::mat3(1.0f);
}

void Renderer::endFrame() {
    Impl& m = *impl_;
    m.flush3D();
    m.drawOverlay();
    m.text.endFrame();
    m.lastStats = m.stats;
    if (GLenum error = gl::GetError(); error != GL_NO_ERROR && m.glErrorsReported < 5) {
        ++m.glErrorsReported;
        Log::warning("Renderer: OpenGL error " + std::to_string(error) + " in this frame");
    }
}

glm::ivec2 Renderer::frameSize() const {
    return impl_->frame;
}

Renderer::Stats Renderer::stats() const {
    return impl_->lastStats;
}

std::vector<uint8_t> Renderer::readPixels() const {
    const glm::ivec2 f = impl_->frame;
    const size_t row = static_cast<size_t>(f.x) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(f.y));
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, f.x, f.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's first row is the bottom one.
    std::vector<uint8_t> out(raw.size());
    for (int y = 0; y < f.y; ++y)
        std::copy_n(raw.data() + row * static_cast<size_t>(f.y - 1 - y), row,
                    out.data() + row * static_cast<size_t>(y));
    return out;
}

bool Renderer::saveScreenshotPNG(const std::string& path) const {
    const glm::ivec2 f = impl_->frame;
    std::vector<uint8_t> rgba = readPixels();
    std::vector<uint8_t> rgb(static_cast<size_t>(f.x * f.y) * 3);
    for (size_t i = 0, n = static_cast<size_t>(f.x * f.y); i < n; ++i)
        std::copy_n(&rgba[i * 4], 3, &rgb[i * 3]);
    if (!stbi_write_png(path.c_str(), f.x, f.y, 3, rgb.data(), f.x * 3)) {
        Log::error("Renderer: cannot write the screenshot " + path);
        return false;
    }
    return true;
}

TextRenderer& Renderer::textRenderer() {
    return impl_->text;
}

} // namespace engine
