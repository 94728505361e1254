/*
 * Reads a sprite's settings and keeps the enabled sprites in a shared live set, which allSprites()
 * returns. Enabling and disabling must stay paired, or the set would keep a pointer to a sprite
 * that is gone.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/render/LiveSet.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

ENGINE_COMPONENT(SpriteRenderer);

void SpriteRenderer::fields(Fields& f) {
    f("sprite", sprite);
    if (f.reading() && !sprite.empty() && !TextureLibrary::known(sprite))
        f.fail("there is no sprite named \"" + sprite + "\"");
    f("color", color);
    f("size", size);
    f("sortingOrder", sortingOrder);
    f("flipX", flipX);
    f("flipY", flipY);
}

void SpriteRenderer::onEnable() {
    LiveSet<SpriteRenderer>::add(this);
}

void SpriteRenderer::onDisable() {
    LiveSet<SpriteRenderer>::remove(this);
}

const std::vector<SpriteRenderer*>& SpriteRenderer::allSprites() {
    return LiveSet<SpriteRenderer>::items();
}

// A flip swaps the two ends of its axis: flipX alone gives (1, 0, 0, 1).
glm::vec4 SpriteRenderer::uvRect() const {
    return {flipX ? 1.0f : 0.0f, flipY ? 1.0f : 0.0f, flipX ? 0.0f : 1.0f, flipY ? 0.0f : 1.0f};
}

} // namespace engine
