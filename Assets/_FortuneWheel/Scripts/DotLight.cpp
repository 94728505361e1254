/*
 * Puts a given look, picture and colour together, on the light's sprite renderer, and does nothing
 * without one.
 */
#include "_FortuneWheel/Scripts/DotLight.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace Talmereth {

ENGINE_COMPONENT(DotLight);

void DotLight::fields(engine::Fields& f) {
    f("spRend", spRend);
}

void DotLight::show(const DotSprite& look) {
    if (!spRend) return;
    spRend->sprite = look.sprite;
    spRend->color = look.color;
}

} // namespace Talmereth
