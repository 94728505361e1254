#include "engine/fx/Breakable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/fx/ShatterFragments.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {

ENGINE_COMPONENT(Breakable);

void Breakable::fields(Fields& f) {
    f("piecesX", piecesX);
    f("piecesY", piecesY);
    f("piecesZ", piecesZ);
    f("burstSpeed", burstSpeed);
    f("spin", spin);
    f("pieceLifetime", pieceLifetime);
    f("gravity", gravity);
    // This caps the objects made in one call: 8 x 8 x 8 is exactly 512 and passes, 9 x 8 x 8 is
    // 576 and fails.
    if (f.reading() && (piecesX < 1 || piecesY < 1 || piecesZ < 1 || piecesX * piecesY * piecesZ > 512))
        f.fail("pieces are 1 or more along each axis, 512 at most in all");
    // ShatterFragments divides by a third of the lifetime, so 0 would break its shrink formula.
    if (f.reading() && pieceLifetime <= 0.0f) f.fail("pieceLifetime must be above 0");
}

void Breakable::ops(Ops& o) {
    o("Demolish", &Breakable::Demolish);
}

void Breakable::demolish() {
    demolish(transform().position());
}

void Breakable::demolish(const glm::vec3& from) {
    if (demolished_) return;
    demolished_ = true;
    Object& self = object();
    const Transform& t = self.transform();
    const glm::vec3 size = t.lossyScale();
    const glm::quat rotation = t.rotation();
    const glm::vec3 centre = t.position();
    const MeshRenderer* look = getComponent<MeshRenderer>();

    Object* set = Object::create(self.name + " pieces");
    auto* flying = set->addComponent<ShatterFragments>();
    flying->lifetime = pieceLifetime;
    flying->gravity = gravity;
    const glm::vec3 n(piecesX, piecesY, piecesZ);
    const glm::vec3 piece = size / n;
    for (int x = 0; x < piecesX; ++x)
        for (int y = 0; y < piecesY; ++y)
            for (int z = 0; z < piecesZ; ++z) {
                const glm::vec3 cell = (glm::vec3(x, y, z) + 0.5f) / n - 0.5f; // -0.5..0.5 over the box
                const glm::vec3 at = centre + rotation * (cell * size);
                Object* o = Object::create("Piece", set);
                o->transform().setPosition(at);
                o->transform().setRotation(rotation);
                o->transform().setLocalScale(piece * 0.92f); // small gaps show the cracks
                auto* r = o->addComponent<MeshRenderer>();
                r->shape = MeshShape::Box;
                if (look) {
                    r->color = look->color;
                    r->texture = look->texture;
                    r->textureScale = look->textureScale / n.x;
                    r->lit = look->lit;
                }
                ShatterFragments::Piece p;
                p.object.reset(o);
                p.start = at;
                p.rotation = rotation;
                p.scale = piece * 0.92f;
                glm::vec3 away = at - from;
                if (glm::length(away) < 1e-4f) away = glm::vec3(0, 1, 0);
                const glm::vec3 jitter(Random::range(-0.3f, 0.3f), Random::range(0.0f, 0.5f),
                                       Random::range(-0.3f, 0.3f));
                p.velocity = (glm::normalize(away) + jitter) * burstSpeed * Random::range(0.6f, 1.0f);
                p.spinAxis =
                    glm::normalize(glm::vec3(Random::range(-1.0f, 1.0f), Random::range(-1.0f, 1.0f), 0.3f));
                p.spinSpeed = Random::range(-spin, spin);
                flying->pieces.push_back(p);
            }
    self.setActive(false);
}

} // namespace engine
