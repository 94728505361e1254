/*
 * Gives the renderer its own material once at the start, then shifts the texture offset frame by
 * frame.
 */
#include "Scripts/MovingTexture.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

ENGINE_COMPONENT(MovingTexture);

void MovingTexture::fields(engine::Fields& f) {
    f("moveDirection", moveDirection);
}

void MovingTexture::start() {
    rendererer = getComponent<engine::MeshRenderer>();
    // The scrolling belongs to this renderer alone, not to every one sharing its material.
    if (rendererer && rendererer->material) rendererer->detachMaterial();
}

void MovingTexture::update() {
    if (!rendererer) return;
    // fract keeps the offset in [0, 1), so it doesn't grow and lose precision: 0.9 moved by 0.2
    // becomes 0.1, the same place on a repeating texture.
    if (glm::vec2* offset = rendererer->textureOffsetOf("_BaseMap"))
        *offset = glm::fract(*offset + moveDirection * engine::Time::deltaTime());
}
