#include "engine/render/SceneRenderer.h"

#include "engine/core/DebugPicture.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Systems.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace {

// A named picture; an unknown name (set at run time) is drawn plain, with one warning per name.
std::shared_ptr<const Texture> picture(TextureLibrary& library, const std::string& name,
                                       const Component& owner) {
    // An empty name means untextured on purpose, so it is neither looked up nor warned about.
    if (name.empty()) return nullptr;
    bool firstAsked = false;
    std::shared_ptr<const Texture> t = library.get(name, &firstAsked);
    if (!t && firstAsked)
        Log::warning(owner.typeName() + " on \"" + owner.object().path() +
                     "\": there is no picture named \"" + name + "\"; drawn plain");
    return t;
}

Primitive primitiveOf(MeshShape shape) {
    switch (shape) {
    case MeshShape::Box:
        return Primitive::Box;
    case MeshShape::Sphere:
        return Primitive::Sphere;
    case MeshShape::Capsule:
        return Primitive::Capsule;
    case MeshShape::Cylinder:
        return Primitive::Cylinder;
    case MeshShape::Plane:
        return Primitive::Plane;
    case MeshShape::Quad:
        return Primitive::Quad;
    // drawMeshes skips Custom before it gets here, so that shape does not reach the renderer as
    // None.
    default:
        return Primitive::None;
    }
}

Renderer::Lights gatherLights() {
    Renderer::Lights lights; // the default sun when the scene has no lights
    const auto& all = Light::allLights();
    bool haveSun = false;
    for (const Light* l : all) {
        const glm::vec3 colour(l->color.r, l->color.g, l->color.b);
        if (l->type == LightType::Directional) {
            if (haveSun) continue; // the renderer has one sun: the first directional light
            haveSun = true;
            lights.sun.direction = l->transform().forward();
            lights.sun.colour = colour;
            lights.sun.intensity = l->intensity;
            lights.sun.castsShadows = l->shadows;
        } else {
            lights.points.push_back({l->transform().position(), colour, l->range, l->intensity});
        }
    }
    // With no lights at all the default sun stays on. With point lights but no directional one it
    // goes off, so the scene is lit by those and the ambient light alone.
    lights.sunEnabled = haveSun || all.empty();
    return lights;
}

void drawMeshes(Renderer& renderer, TextureLibrary& library) {
    for (MeshRenderer* m : MeshRenderer::allRenderers()) {
        const glm::mat4 world = m->transform().localToWorldMatrix();
        // A model wins over the shape and brings its own part colours; the component's surface and
        // texture name are not used on this path.
        if (Model* model = m->model()) {
            renderer.drawModel(*model, world, m->tint().vec());
            continue;
        }
        if (m->shape == MeshShape::Custom) continue; // no model given yet
        // A copy, so setting the texture below leaves the component's own material unchanged.
        Material material = m->surface();
        material.texture = picture(library, m->textureName(), *m);
        renderer.drawPrimitive(primitiveOf(m->shape), world, material);
    }
}

void drawParticles(Renderer& renderer, TextureLibrary& library) {
    // Shared by the systems and cleared for each, which keeps the allocated memory from one to the
    // next.
    std::vector<Renderer::Billboard> billboards;
    for (const ParticleSystem* ps : ParticleSystem::allSystems()) {
        if (ps->particles().empty() || !ps->drawInWorld) continue;
        // Only positions go through this matrix. Size and rotation are handed over as they are, so
        // an object's scale does not change them here.
        const glm::mat4 toWorld = ps->simulationToWorld();
        billboards.clear();
        for (const Particle& p : ps->particles())
            billboards.push_back({glm::vec3(toWorld * glm::vec4(p.position, 1.0f)), ps->currentColor(p).vec(),
                                  p.size, p.rotation, ps->textureRect(p)});
        const std::shared_ptr<const Texture> texture = picture(library, ps->texture, *ps);
        renderer.drawBillboards(billboards, texture.get(),
                                ps->additive ? Renderer::Blend::Additive : Renderer::Blend::Alpha,
                                ps->sortingOrder);
    }
}

void drawTrailsAndLines(Renderer& renderer) {
    std::vector<Renderer::LinePoint> line;
    const float now = Time::time();
    for (const TrailRenderer* t : TrailRenderer::allTrails()) {
        line.clear();
        // Narrowing and fading from the object (age 0) to the tail (age `time`).
        auto add = [&](glm::vec3 position, float age) {
            // The share of life left scales both alpha and width: with a time of 2, a point aged
            // 0.5 keeps 0.75, so a width of 0.4 becomes 0.3. A time of zero or less gives 0, which
            // also avoids dividing by it.
            const float left = t->time > 0.0f ? std::clamp(1.0f - age / t->time, 0.0f, 1.0f) : 0.0f;
            glm::vec4 colour = t->color.vec();
            colour.a *= left;
            line.push_back({position, colour, t->width * left});
        };
        for (const TrailRenderer::Point& p : t->points())
            add(p.position, now - p.time);
        const glm::vec3 head = t->transform().position();
        // Joins the newest recorded point to where the object is now, so the ribbon does not lag
        // behind it. This is left out when the two coincide, which would add a segment of no
        // length, and when emitting has stopped, so that the rest of the trail stays where it was
        // laid.
        if (t->emitting && !line.empty() && line.back().position != head) add(head, 0.0f);
        renderer.drawLine(line, nullptr, t->additive ? Renderer::Blend::Additive : Renderer::Blend::Alpha,
                          t->sortingOrder);
    }
    for (const LineRenderer* l : LineRenderer::allLines()) {
        line.clear();
        // Unlike a trail, a line has the same colour and width at every point.
        for (const glm::vec3& p : l->worldPositions())
            line.push_back({p, l->color.vec(), l->width});
        renderer.drawLine(line, nullptr, l->additive ? Renderer::Blend::Additive : Renderer::Blend::Alpha,
                          l->sortingOrder);
    }
}

void drawTextsAndSprites(Renderer& renderer, TextureLibrary& library) {
    for (const TextMesh* t : TextMesh::allTexts()) {
        if (t->text.empty()) continue;
        TextStyle style;
        style.size = t->characterSize;
        style.colour = t->color.vec();
        style.bold = t->bold;
        style.wrap = false;
        // One anchor is split into its horizontal and vertical parts, which place the text against
        // the object's origin.
        style.hAlign = horizontalAlign(t->anchor);
        style.vAlign = verticalAlign(t->anchor);
        renderer.drawText3D(t->text, t->transform().localToWorldMatrix(), style, t->sortingOrder);
    }
    for (const SpriteRenderer* s : SpriteRenderer::allSprites())
        renderer.drawSprite(picture(library, s->sprite, *s).get(), s->transform().localToWorldMatrix(),
                            s->size, s->color.vec(), s->sortingOrder, s->uvRect());
}

// The debug picture (the physics' colliders and the rays cast since the last frame), over everything else.
void drawDebugPicture(Renderer& renderer) {
    DebugPicture* picture = Systems::find<DebugPicture>();
    if (!picture || !picture->debugDrawing()) return;
    std::vector<DebugSegment> segments;
    picture->debugLines(segments);
    constexpr float kWidth = 0.025f;
    constexpr int kOnTop = 1 << 20;
    for (const DebugSegment& s : segments) {
        const Renderer::LinePoint line[2] = {{s.from, s.colour, kWidth}, {s.to, s.colour, kWidth}};
        renderer.drawLine(line, nullptr, Renderer::Blend::Alpha, kOnTop);
    }
}

} // namespace

void SceneRenderer::draw(Renderer& renderer, glm::ivec2 pixelSize) {
    TextureLibrary& library = renderer.pictures();
    renderer.setQuality(Device::qualityLevel());
    Camera* camera = Camera::main();
    renderer.beginFrame(pixelSize,
                        camera ? camera->backgroundColor.vec() : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    if (!camera) return;
    renderer.setCamera(camera->view(glm::vec2(pixelSize)));
    renderer.setLights(gatherLights());
    drawMeshes(renderer, library);
    drawParticles(renderer, library);
    drawTrailsAndLines(renderer);
    drawTextsAndSprites(renderer, library);
    drawDebugPicture(renderer);
}

} // namespace engine
